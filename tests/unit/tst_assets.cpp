/*
 * Checks the lookup and decoding of bundled and on-disk images, the cover cache with its
 * fallbacks, rounded covers, and wallpaper photos with their error reports. Image files are
 * written to temporary folders, some with false headers, and read back through the code under
 * test. Whether a result came from a cache is judged by QImage::cacheKey(), which is equal for
 * copies of one image and differs after a new decode. The caches and the failure record are shared
 * by the whole process, so tests use their own paths and put back a limit they change.
 */
#include "Core/Assets/AppIcons.h"
#include "Core/Assets/AssetImageProvider.h"
#include "Core/Assets/Assets.h"
#include "Core/Assets/PhotoWallpapers.h"

#include "TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>
#include <QtEndian>

#include <ctime>
#include <sys/stat.h>

namespace {

qint64 threadCpuMs()
{
    // Counts the processor time of the calling thread alone, so work done on other threads does
    // not show in it.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void writeImage(const QString &path, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path));
}

// A photo of more pixels than a wallpaper may hold, in a file of a few kilobytes.
void writeHugePhoto(const QString &path)
{
    // One bit per pixel keeps 72 million pixels to about 9 MB in memory, where 32-bit pixels would
    // take 288 MB. The last check here fails if the limit is ever raised above this size, so the
    // tests that rely on a refusal can't lose their meaning unnoticed.
    QImage mono(9000, 8000, QImage::Format_Mono);
    mono.fill(1);
    QVERIFY(mono.save(path));
    QVERIFY(qint64(mono.width()) * mono.height() > PhotoWallpapers::kMaxPixels);
}

// A PNG of the colour whose header claims another size, its checksum made to match: a reader
// trusts the header until the pixel data runs out.
QByteArray pngClaiming(QSize claimed)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Signature (8), length (4), "IHDR" (4), then width and height.
    qToBigEndian<quint32>(quint32(claimed.width()), bytes.data() + 16);
    qToBigEndian<quint32>(quint32(claimed.height()), bytes.data() + 20);
    quint32 crc = 0xffffffffu;
    // The PNG checksum covers the chunk type and its data but not the length: 4 + 13 bytes from
    // offset 12. It is stored right after them, at 12 + 4 + 13 = 29.
    for (int i = 12; i < 12 + 4 + 13; ++i) {
        crc ^= quint8(bytes.at(i));
        // Bitwise CRC-32: the mask is all ones when the lowest bit is set and zero otherwise, so
        // the polynomial is mixed in without a branch. The result is inverted before it is stored.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    qToBigEndian<quint32>(~crc, bytes.data() + 29);
    return bytes;
}

// A JPEG whose frame header claims another size, the scan data left as it was.
QByteArray jpegClaiming(QSize claimed)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    // Finds the baseline frame header, marker FF C0. The height lies at 2 + 2 + 1 = 5 bytes from
    // it and the width at 7, the reverse of PNG's order. Both fields are 16 bits wide, so a
    // claimed side can't exceed 65535.
    const qsizetype frame = bytes.indexOf(QByteArray("\xff\xc0", 2));
    // Marker (2), length (2), precision (1), then height and width.
    qToBigEndian<quint16>(quint16(claimed.height()), bytes.data() + frame + 5);
    qToBigEndian<quint16>(quint16(claimed.width()), bytes.data() + frame + 7);
    return bytes;
}

QByteArray truncatedJpeg()
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    // The first third keeps the file recognisable as a JPEG while its data ends early.
    return bytes.left(bytes.size() / 3);
}

} // namespace

class AssetsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resolveSplitsAtTheFirstDot_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("found");
        QTest::newRow("name with extension") << QStringList{"icon-settings.png"} << "icon-settings.png" << "icon-settings.png";
        // The file exists, but an extension is not guessed: the name has to be asked for in full.
        QTest::newRow("extension left off") << QStringList{"icon-settings.png"} << "icon-settings" << "";
        QTest::newRow("two dots") << QStringList{"archive.tar.gz"} << "archive.tar.gz" << "archive.tar.gz";
        // Nothing stands before the first dot, so the lookup finds nothing even though a file of
        // exactly that name is present.
        QTest::newRow("no resource name") << QStringList{".png"} << ".png" << "";
        QTest::newRow("no extension") << QStringList{"README"} << "README" << "README";
        QTest::newRow("missing") << QStringList{} << "nothing.png" << "";
    }

    void resolveSplitsAtTheFirstDot()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, asked);
        QFETCH(QString, found);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("Images"));
        for (const QString &name : present) {
            // The files stay empty, since resolve() has to find a name and does not need a
            // readable picture.
            QFile file(root.path() + "/Images/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString result = Assets::resolve(root.path(), "Images", asked);
        QCOMPARE(result, found.isEmpty() ? QString() : root.path() + "/Images/" + found);
    }

    void bundleHoldsEveryIconAndWallpaper()
    {
        for (const QString app : {"spotlight", "files", "settings", "music", "explorer", "appStore", "textEdit"}) {
            const QImage icon = Assets::image("Images", AppIcons::fileName(app));
            QVERIFY2(!icon.isNull() && icon.width() == icon.height(), qPrintable(app));
            // A transparent top left pixel shows that the icon brings its own shape instead of
            // filling the whole square.
            QVERIFY2(icon.hasAlphaChannel() && qAlpha(icon.pixel(0, 0)) == 0, qPrintable(app));
        }
        for (bool full : {false, true})
            QVERIFY(!Assets::image("Images", AppIcons::trashFileName(full)).isNull());
        for (int n = 1; n <= 16; ++n) {
            // The number is padded to two digits, so 1 gives wallpaper-01.jpg and 16 gives
            // wallpaper-16.jpg.
            const QUrl url = Assets::url("Wallpapers", QString("wallpaper-%1.jpg").arg(n, 2, 10, QChar('0')));
            QVERIFY2(!url.isEmpty(), qPrintable(QString::number(n)));
            // Read straight from the file, so the stored size is measured and not one reduced
            // while decoding.
            const QSize size = QImage(url.toLocalFile()).size();
            QVERIFY(size.width() >= 2560 && size.height() >= 1600);
        }
        QVERIFY(AppIcons::fileName("calculator").isEmpty());
    }

    void imagesAreReadOnceUntilForgotten()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/cover.png";
        writeImage(path, QSize(10, 10), Qt::red);
        const QImage first = Assets::image("Artwork", path);
        QCOMPARE(first.size(), QSize(10, 10));
        writeImage(path, QSize(20, 20), Qt::blue);
        // The file now holds a 20 × 20 picture, but the same cached image must come back until
        // forget() is called for its path.
        QCOMPARE(Assets::image("Artwork", path).cacheKey(), first.cacheKey());
        Assets::forget(path);
        QCOMPARE(Assets::image("Artwork", path).size(), QSize(20, 20));
    }

    void missingFilesGiveTheirFallbacks()
    {
        QTemporaryDir dir;
        const QString gone = dir.path() + "/deleted.jpg";
        const QImage cover = Assets::image("Artwork", gone);
        QCOMPARE(cover.size(), QSize(600, 600));
        // Equal cache keys show that the missing cover shares the one placeholder image and is not
        // a separate drawing of it.
        QCOMPARE(cover.cacheKey(), Assets::placeholderCover().cacheKey());
        // The fallback is cached: a file appearing later is not seen until forgotten.
        writeImage(gone, QSize(5, 5), Qt::green);
        QCOMPARE(Assets::image("Artwork", gone).size(), QSize(600, 600));

        // A missing image asked for by bare name gives a null image, while the missing cover given
        // by its path above got the placeholder.
        QVERIFY(Assets::image("Images", "no-such-icon.png").isNull());
        QCOMPARE(Assets::image("", "album-placeholder").cacheKey(), Assets::placeholderCover().cacheKey());
    }

    void badCoversNeitherStallNorCrash_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // At four bytes a pixel, 20000 × 20000 would need 1.6 GB, so trusting the header would be
        // costly even though the file holds 8 × 8 pixels.
        QTest::newRow("png claiming 20000 x 20000") << pngClaiming({20000, 20000});
        QTest::newRow("jpeg claiming 20000 x 20000") << jpegClaiming({20000, 20000});
        QTest::newRow("truncated jpeg") << truncatedJpeg();
        QTest::newRow("no pixels") << QByteArray();
        QTest::newRow("not an image") << QByteArray(4096, 'x');
    }

    void badCoversNeitherStallNorCrash()
    {
        QFETCH(QByteArray, bytes);
        // The image readers say what they made of the data; that is expected here.
        QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false"));
        QTemporaryDir dir;
        const QString path = dir.path() + "/file-1.img";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // The work is measured in this thread's processor time: a busy machine stretches the wall
        // clock, not the decoding a picture costs.
        const qint64 started = threadCpuMs();
        // Asked for once with a size and once without, because the two calls are held to different
        // limits.
        const QImage asked = Assets::image("Images", path, QSize(256, 256));
        const QImage whole = Assets::image("Images", path);
        // The logging rules hold for the whole process. They are put back before the checks on the
        // result, since a failing check returns from the test at once.
        QLoggingCategory::setFilterRules(QString());
        const qint64 spent = threadCpuMs() - started;
        QVERIFY2(spent < 5000, qPrintable(QString::number(spent)));
        // Bad data still has to give an image to draw, within the same size limits as a good
        // cover.
        QVERIFY(!asked.isNull() && !whole.isNull());
        QVERIFY(asked.width() <= 256 && asked.height() <= 256);
        QVERIFY(whole.width() <= Assets::kMaxArtworkSide && whole.height() <= Assets::kMaxArtworkSide);
        QVERIFY(Assets::cacheBytes() <= Assets::cacheLimit());
    }

    void coversDecodeAtTheSizeAskedIntoABoundedCache()
    {
        QTemporaryDir dir;
        const QString wide = dir.path() + "/wide.png";
        writeImage(wide, QSize(3000, 1000), Qt::red);
        // The picture is fitted inside the size asked for with its shape kept: 3000 × 1000 into
        // 300 × 300 is scaled by 0.1.
        QCOMPARE(Assets::image("Images", wide, QSize(300, 300)).size(), QSize(300, 100));
        // A width of 0 sets no limit, so the height alone decides: 50 / 1000 gives 150 × 50.
        QCOMPARE(Assets::image("Images", wide, QSize(0, 50)).size(), QSize(150, 50));
        QCOMPARE(Assets::image("Images", wide).size(), QSize(Assets::kMaxArtworkSide, Assets::kMaxArtworkSide / 3));

        const qint64 limit = Assets::cacheLimit();
        // A 300 × 300 cover takes 360,000 bytes at four bytes a pixel. Two fit into 1,048,576
        // bytes and three do not, so older covers have to go from the third one on. The size is
        // checked after each cover, so going over the limit in between would be noticed.
        Assets::setCacheLimit(1024 * 1024);
        for (int n = 0; n < 12; ++n) {
            const QString cover = dir.path() + QString("/cover-%1.png").arg(n);
            writeImage(cover, QSize(400, 400), QColor::fromHsv(n * 30, 200, 200));
            QCOMPARE(Assets::image("Images", cover, QSize(300, 300)).size(), QSize(300, 300));
            QVERIFY2(Assets::cacheBytes() <= 1024 * 1024, qPrintable(QString::number(Assets::cacheBytes())));
        }
        // The latest stays cached: asked again, it is the same image.
        const QString last = dir.path() + "/cover-11.png";
        QCOMPARE(Assets::image("Images", last, QSize(300, 300)).cacheKey(),
                 Assets::image("Images", last, QSize(300, 300)).cacheKey());
        Assets::setCacheLimit(limit);
    }

    // A rounded cover is the middle of the picture, filling the square asked for, with its corners
    // cut smoothly to the radius.
    void roundedCoversKeepTheMiddleAndCutTheCorners()
    {
        QTemporaryDir dir;
        const QString wide = dir.path() + "/thirds.png";
        // Three bands of 100 columns: red, green, blue. The middle square of a 300 × 100 picture
        // is exactly the green band, so red or blue in the result means that the crop is off or
        // the picture was squeezed.
        QImage picture(300, 100, QImage::Format_RGB32);
        picture.fill(Qt::red);
        for (int y = 0; y < 100; ++y) {
            for (int x = 100; x < 300; ++x)
                picture.setPixelColor(x, y, x < 200 ? QColor(Qt::green) : QColor(Qt::blue));
        }
        QVERIFY(picture.save(wide));
        AssetImageProvider provider;
        QSize size;
        // The path of the URL starts with a slash, which is taken off because the provider expects
        // the id without it.
        const QString id = AssetImageProvider::roundedImageUrl("Images", wide, 12).path().mid(1);
        // Plain ARGB32 is not premultiplied, so colour and alpha can be read from a pixel
        // independently.
        const QImage cover = provider.requestImage(id, &size, QSize(60, 60)).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(size, QSize(60, 60));
        QCOMPARE(cover.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(cover.pixelColor(59, 59).alpha(), 0);
        // The points by the left and right edges would pick up red or blue first if the crop were
        // wrong. The one on the top edge lies between the corners, so it has to stay opaque.
        for (const QPoint inside : {QPoint(30, 30), QPoint(1, 30), QPoint(58, 30), QPoint(30, 0)}) {
            const QColor colour = cover.pixelColor(inside);
            QCOMPARE(colour.alpha(), 255);
            QVERIFY2(colour.green() > 200 && colour.red() < 60 && colour.blue() < 60, qPrintable(colour.name()));
        }
        // Counts half-transparent pixels in the 12 × 12 corner. A hard cut would give none, so at
        // least six show that the edge is smoothed.
        int partly = 0;
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                const int alpha = cover.pixelColor(x, y).alpha();
                partly += alpha > 0 && alpha < 255;
            }
        }
        QVERIFY2(partly >= 6, qPrintable(QString::number(partly)));
    }

    void placeholderCoverShowsATintedNote()
    {
        const QImage cover = Assets::placeholderCover().convertToFormat(QImage::Format_ARGB32);
        const QColor corner = cover.pixelColor(5, 595);
        const QColor centre = cover.pixelColor(300, 300);
        // The note's pixels are lighter than the gradient around it.
        int lighter = 0;
        // Samples the middle of the 600 × 600 cover at every fourth pixel, 40 × 40 = 1600 points,
        // and compares them with a spot near the bottom left corner that shows the bare gradient.
        for (int y = 220; y < 380; y += 4)
            for (int x = 220; x < 380; x += 4)
                lighter += cover.pixelColor(x, y).lightness() > corner.lightness() + 60;
        QVERIFY2(lighter > 20, qPrintable(QString::number(lighter)));
        QVERIFY(corner.alpha() == 255 && centre.alpha() == 255);
    }

    void photosAreScaledAndOnlyTheLastIsKept()
    {
        QTemporaryDir dir;
        const QString a = dir.path() + "/a.png", b = dir.path() + "/b.png";
        writeImage(a, QSize(4000, 1000), Qt::red);
        writeImage(b, QSize(300, 200), Qt::blue);

        const QImage fullA = PhotoWallpapers::image(a);
        // The longer side is limited to 3840, a scale of 0.96, which takes the height from 1000 to
        // 960.
        QCOMPARE(fullA.size(), QSize(3840, 960));
        QCOMPARE(PhotoWallpapers::image(a).cacheKey(), fullA.cacheKey());
        QCOMPARE(PhotoWallpapers::image(b).size(), QSize(300, 200));
        // Loading b displaced a, so a is decoded again and has a new cache key. Keeping one
        // full-size photo bounds the memory used.
        QVERIFY(PhotoWallpapers::image(a).cacheKey() != fullA.cacheKey());

        const QImage thumb = PhotoWallpapers::thumb(a);
        QCOMPARE(thumb.size(), QSize(480, 120));
        QCOMPARE(PhotoWallpapers::thumb(a).cacheKey(), thumb.cacheKey());

        // An unreadable file is not remembered: once it becomes readable it is shown.
        const QString late = dir.path() + "/late.png";
        QVERIFY(PhotoWallpapers::thumb(late).isNull());
        writeImage(late, QSize(50, 50), Qt::green);
        QCOMPARE(PhotoWallpapers::thumb(late).size(), QSize(50, 50));
    }

    // The desktop asks for the screen's size: the photo is decoded just large enough to cover it.
    void photosDecodeToCoverTheSizeShown_data()
    {
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QSize>("decoded");
        // The larger of the two ratios is used so that the screen is covered: 800 / 4000 = 0.2 and
        // 600 / 1000 = 0.6, so 0.6 gives 2400 × 600. The width that sticks out is left for the
        // display to cut.
        QTest::newRow("wide photo, 4:3 screen") << QSize(4000, 1000) << QSize(800, 600) << QSize(2400, 600);
        // Covering the width would need a scale of 1.92, but a photo is not enlarged, so it keeps
        // its stored size.
        QTest::newRow("tall photo, wide screen") << QSize(1000, 3000) << QSize(1920, 1080) << QSize(1000, 3000);
        QTest::newRow("large photo, small screen") << QSize(3000, 2000) << QSize(300, 100) << QSize(300, 200);
        QTest::newRow("never enlarged") << QSize(300, 200) << QSize(1920, 1080) << QSize(300, 200);
        // An empty size means there is no screen to cover, so the photo is fitted within 3840 a
        // side instead.
        QTest::newRow("no size: at most 3840 a side") << QSize(4000, 1000) << QSize() << QSize(3840, 960);
    }

    void photosDecodeToCoverTheSizeShown()
    {
        QFETCH(QSize, stored);
        QFETCH(QSize, shown);
        QFETCH(QSize, decoded);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("photo.png"));
        writeImage(path, stored, Qt::magenta);
        QCOMPARE(PhotoWallpapers::image(path, shown).size(), decoded);
    }

    // A photo of more pixels than the limit is refused from its header, whatever its file size
    // (this one's is a few kilobytes), and the refusal is told; so is a file that is no picture.
    void photosBeyondTheLimitOrNotPicturesAreRefusedAndTold()
    {
        QTemporaryDir dir;
        const QString huge = dir.filePath(QStringLiteral("huge.png"));
        writeHugePhoto(huge);
        const QString text = dir.filePath(QStringLiteral("notes.png"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();

        QSignalSpy failed(&PhotoWallpapers::Failures::instance(), &PhotoWallpapers::Failures::failed);
        QString error;
        QVERIFY(PhotoWallpapers::image(huge, QSize(1920, 1080), &error).isNull());
        QVERIFY2(error.contains(QStringLiteral("9000 × 8000")), qPrintable(error));
        QVERIFY(PhotoWallpapers::thumb(huge).isNull());
        // Cleared so that the message about the first photo can't satisfy the check for the
        // second.
        error.clear();
        QVERIFY(PhotoWallpapers::thumb(text, &error).isNull());
        QVERIFY(!error.isEmpty());
        // Three refused decodes give three signals: the huge photo twice, as image and as
        // thumbnail, then the text file. A repeated failure of the same photo is told again.
        QCOMPARE(failed.count(), 3);
        QCOMPARE(failed.at(0).at(0).toString(), huge);
        QCOMPARE(failed.at(2).at(0).toString(), text);
    }

    // Why each photo is not shown is kept until a decode of it succeeds, which is told too. A
    // pipe named like a photo is refused without waiting for a writer.
    void whyAPhotoIsNotShownIsKeptUntilItIs()
    {
        QTemporaryDir dir;
        const QString huge = dir.filePath(QStringLiteral("huge.png"));
        writeHugePhoto(huge);
        const QString pipe = dir.filePath(QStringLiteral("pipe.jpg"));
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        const QString late = dir.filePath(QStringLiteral("late.png"));
        // The file does not exist yet, but no decode has been tried, so there is no problem on
        // record.
        QVERIFY(!PhotoWallpapers::problemOf(late));

        QSignalSpy recovered(&PhotoWallpapers::Failures::instance(), &PhotoWallpapers::Failures::recovered);
        QVERIFY(PhotoWallpapers::image(huge, QSize(1920, 1080)).isNull());
        QCOMPARE(PhotoWallpapers::problemOf(huge), PhotoWallpapers::Problem::tooLarge);
        QVERIFY(PhotoWallpapers::thumb(late).isNull());
        QCOMPARE(PhotoWallpapers::problemOf(late), PhotoWallpapers::Problem::unreadable);
        // Opening a pipe for reading normally blocks until something opens it for writing. Running
        // the decode on another thread turns such a block into a timeout here instead of a test
        // that hangs.
        QFuture<QImage> fromThePipe = QtConcurrent::run([pipe] { return PhotoWallpapers::image(pipe, QSize(1920, 1080)); });
        QTRY_VERIFY_WITH_TIMEOUT(fromThePipe.isFinished(), 60000);
        QVERIFY(fromThePipe.result().isNull());
        QCOMPARE(PhotoWallpapers::problemOf(pipe), PhotoWallpapers::Problem::unreadable);
        QCOMPARE(recovered.count(), 0);

        writeImage(late, QSize(50, 50), Qt::green);
        QCOMPARE(PhotoWallpapers::thumb(late).size(), QSize(50, 50));
        QVERIFY(!PhotoWallpapers::problemOf(late));
        // The first success after a failure clears the record and is announced once, with the
        // photo's path.
        QCOMPARE(recovered.count(), 1);
        QCOMPARE(recovered.at(0).at(0).toString(), late);
    }
};

ORVO_TEST_MAIN(AssetsTest)
#include "tst_assets.moc"
