#include "Model/Music/Library/Tags/ArtworkFile.h"
#include "Platform/HostDisk.h"
#include "Platform/Secrets/FileSessionStore.h"
#include "Platform/StateFile.h"

#include "FullDisk.h"
#include "TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>

namespace {

using Writer = std::function<bool(const QString &path, const QByteArray &bytes)>;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A picture every image reader knows, of some kilobytes whatever the seed.
QByteArray picture(quint32 seed)
{
    QImage image(48, 48, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate());
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

mode_t modeOf(const QString &path)
{
    struct stat st{};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

Q_DECLARE_METATYPE(Writer)

// Every way the system writes a file whole: documents and caches (the disk's), state files,
// the session file and covers.
class WholeFileTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writers_data()
    {
        QTest::addColumn<Writer>("write");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QByteArray letter = QByteArray("Dear Ann,\n").repeated(649);
        QTest::newRow("document") << Writer([](const QString &path, const QByteArray &bytes) {
            return !HostDisk().writeWhole(path, bytes);
        }) << letter << QByteArray("Dear Bo,\n").repeated(722);
        QTest::newRow("state file") << Writer([](const QString &path, const QByteArray &bytes) {
            return StateFile::write(path, bytes).saved;
        }) << QByteArray("{\"a\":1}").repeated(900) << QByteArray("{\"b\":2}").repeated(900);
        QTest::newRow("session") << Writer([](const QString &path, const QByteArray &bytes) {
            return FileSessionStore::write(path, QString::fromLatin1(bytes));
        }) << QByteArray("tok-").repeated(300) << QByteArray("new-").repeated(300);
        QTest::newRow("cover") << Writer([](const QString &path, const QByteArray &bytes) {
            return ArtworkFile::store(path, bytes);
        }) << picture(1) << picture(2);
    }

    // A disk that fills during the write leaves the old file whole, says so, and leaves nothing
    // beside it; with room again the same write lands whole.
    void writers()
    {
        QFETCH(Writer, write);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QVERIFY(before.size() > 1000 && after.size() > 1000);
        QTemporaryDir dir;
        const QString path = dir.filePath("file");
        QVERIFY(write(path, before));
        QCOMPARE(readAll(path), before);
        {
            const FullDisk full(512);
            QVERIFY(!write(path, after));
        }
        QCOMPARE(readAll(path), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"file"});
        QVERIFY(write(path, after));
        QCOMPARE(readAll(path), after);
    }

    // The new contents take the old file's permissions, and a link stays a link to its original,
    // which gets them.
    void aReplacedFileKeepsItsModeAndItsLink()
    {
        QTemporaryDir dir;
        HostDisk disk;
        const QString original = dir.filePath("original.txt");
        QVERIFY(!disk.writeWhole(original, "one"));
        QVERIFY(QFile::setPermissions(original, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        const QString link = dir.filePath("link.txt");
        QVERIFY(QFile::link(original, link));
        QVERIFY(!disk.writeWhole(link, "two"));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readAll(original), QByteArray("two"));
        QCOMPARE(modeOf(original), mode_t(0640));
        // A file that can't be replaced in its folder is not written at all.
        QVERIFY(disk.writeWhole(dir.filePath("missing/file.txt"), "three"));
    }
};

ORVO_TEST_MAIN(WholeFileTest)
#include "tst_wholefile.moc"
