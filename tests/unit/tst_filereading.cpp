/*
 * Checks what is read from the disk about files: allocated sizes, the facts shown in Get Info, and
 * previews of text and images. Most tests build real files in a temporary folder, including sparse
 * files, links and FIFOs, and read them through HostDisk; a fake disk stands in where a walk has
 * to be held at a known point. Sizes are counted on the global thread pool and reported through
 * the event loop, so tests wait for a report, or empty the pool and then the event queue to show
 * that none comes. Where the file system cannot hold a 10 GB sparse file, the test is skipped.
 */
#include "TestMain.h"

#include "Model/Files/FilesModel.h"
#include "Model/Files/FileListing.h"
#include "Model/Files/FilePlaces.h"
#include "Model/Files/FolderSize.h"
#include "Model/Files/PreviewReader.h"
#include "Platform/AppPaths.h"
#include "Apps/Files/FileInfo/FileInfo.h"
#include "Platform/HostDisk.h"

#include "FilesTesting.h"
#include "HostFileSystemFake.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using FilesTesting::write;

// A file of that length that holds one block of data at its start and nothing else.
bool makeSparse(const QString &path, qint64 length, const QByteArray &start = QByteArray("x"))
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Written before the file is extended, so the data sits at the start and the rest of the
    // length is a hole without blocks of its own.
    file.write(start);
    // False when the file system refuses the length; callers use that to skip the test.
    return file.resize(length);
}

} // namespace

// What Get Info counts and what Quick Look reads: the disk's own answers, never a wait.
class TestFileReading : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Allocated blocks, not lengths: a sparse file counts what it holds, inside a folder too.
    void sizeCountsAllocatedBlocks()
    {
        QTemporaryDir dir;
        const QString sparse = dir.filePath(QStringLiteral("big/huge.bin"));
        // QFile does not create missing folders, so this must come before the sparse file is
        // opened.
        QDir().mkpath(dir.filePath(QStringLiteral("big")));
        if (!makeSparse(sparse, 10LL * 1024 * 1024 * 1024))
            QSKIP("This file system holds no 10 GB files");
        // The walk asks this whether to stop; here it runs to its end.
        const auto never = [] { return false; };
        const HostDisk disk;
        const auto file = disk.allocatedSize(sparse, never);
        QVERIFY(file);
        // A loose bound, since the block size differs between file systems. It only has to be far
        // below the length of 10 GB.
        QVERIFY2(*file < 1024 * 1024, qPrintable(QString::number(*file)));

        write(dir.filePath(QStringLiteral("big/data")), QByteArray(64 * 1024, 'a'));
        // Hard links to one file count once.
        QCOMPARE(::link(QFile::encodeName(dir.filePath(QStringLiteral("big/data"))).constData(),
                        QFile::encodeName(dir.filePath(QStringLiteral("big/again"))).constData()), 0);
        const auto folder = disk.allocatedSize(dir.filePath(QStringLiteral("big")), never);
        QVERIFY(folder);
        QVERIFY(*folder >= 64 * 1024);
        // Leaves 1 MB for the sparse file's one block and for the folder itself. Adding up lengths
        // would give more than 10 GB.
        QVERIFY2(*folder < 64 * 1024 + 1024 * 1024, qPrintable(QString::number(*folder)));
        // A missing path has no size, which is not the same as a size of zero.
        QVERIFY(!disk.allocatedSize(dir.filePath(QStringLiteral("missing")), never));
    }

    // Get Info shows the size counted for the item it shows, also when the item changes while
    // the count runs.
    void infoShowsTheSizeOfItsItem()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath(QStringLiteral("full")));
        write(dir.filePath(QStringLiteral("full/data")), QByteArray(256 * 1024, 'a'));
        const QString sparse = dir.filePath(QStringLiteral("sparse.bin"));
        if (!makeSparse(sparse, 10LL * 1024 * 1024 * 1024))
            QSKIP("This file system holds no 10 GB files");
        // Declared before info so that it is destroyed after it, as locals go in reverse order.
        HostDisk disk;
        FileInfo info;
        info.use(disk);
        info.setItem(FileListing::item(HostDisk(), QUrl::fromLocalFile(dir.filePath(QStringLiteral("full")))));
        // True as soon as setItem returns, before the event loop has run, so there is no moment at
        // which an old size could pass for the new one.
        QVERIFY(info.calculating());
        // Changes the item without waiting for the first count, which may still be running on the
        // pool.
        info.setItem(FileListing::item(HostDisk(), QUrl::fromLocalFile(sparse)));
        QVERIFY(info.calculating());
        QTRY_VERIFY(!info.calculating());
        QVERIFY2(*info.size() < 1024 * 1024, qPrintable(QString::number(*info.size())));
        // The facts are read apart from the size and may arrive later, so they need a wait of
        // their own.
        QTRY_VERIFY(info.factsRead());
        // The pool is emptied first and the posted events are handled next. In that order, a late
        // report from the first count would have arrived before the size is read again.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(OrvoTest::kWaitMs));
        QCoreApplication::processEvents();
        QVERIFY(*info.size() < 1024 * 1024);
    }

    // The kind reads as kinds are written, with a capital; the item's own kind when the disk says
    // nothing.
    void infoKindsAreWrittenAsKinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        // The slash at the end tells the test to make a folder instead of a file.
        QTest::newRow("a folder") << "Letters/" << "Folder";
        QTest::newRow("plain text") << "notes.txt" << "Plain text document";
        // The file holds only the letter "x", so the kind follows from the name and not from the
        // content.
        QTest::newRow("an image") << "photo.png" << "PNG image";
    }

    void infoKindsAreWrittenAsKinds()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (name.endsWith(u'/'))
            QVERIFY(QDir().mkpath(path));
        else
            write(path, "x");
        // QTEST compares with the column "kind" of the current row, so it needs no QFETCH.
        QTEST(FileInfo::facts(HostDisk(), *FileListing::item(HostDisk(), QUrl::fromLocalFile(path))).kind, "kind");
    }

    // An alias names its original's folder and name; a broken one has no original.
    void infoNamesAnAliasOriginal()
    {
        // The original lies in the real Documents of the sandbox, not in the temporary folder, so
        // that the expected text can name a known place.
        const QString documents = AppPaths::documents().toLocalFile();
        QDir().mkpath(documents);
        write(documents + QStringLiteral("/original.txt"), "x");
        QTemporaryDir dir;
        const QByteArray link = QFile::encodeName(dir.filePath(QStringLiteral("link")));
        QCOMPARE(::symlink(QFile::encodeName(documents + QStringLiteral("/original.txt")).constData(), link.constData()), 0);
        const auto original = FileInfo::facts(HostDisk(), *FileListing::item(HostDisk(), QUrl::fromLocalFile(dir.filePath(QStringLiteral("link"))))).original;
        QVERIFY(original);
        QCOMPARE(FileInfo::originalText(*original), QStringLiteral("Documents › original.txt"));
        // symlink does not check its target, so the call succeeds although the path leads nowhere.
        QCOMPARE(::symlink("/nowhere/at/all", QFile::encodeName(dir.filePath(QStringLiteral("broken"))).constData()), 0);
        // The listing must still give an item for a broken link, since the item is dereferenced
        // here; only its original is absent.
        QVERIFY(!FileInfo::facts(HostDisk(), *FileListing::item(HostDisk(), QUrl::fromLocalFile(dir.filePath(QStringLiteral("broken"))))).original);
    }

    void locationNamesTheFoldersOnTheWay_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("where");
        // Asked for and not written out, because the name of the host's disk differs between
        // machines.
        const QString disk = FilePlaces::displayName(QUrl::fromLocalFile(QStringLiteral("/")));
        const QString root = AppPaths::sandboxRoot().toLocalFile();
        // The file's own name is left out; only the places that lead to it are shown.
        QTest::newRow("on the private disk's root") << root + "/a.txt" << QStringLiteral("OrvoOS HD");
        QTest::newRow("in Documents") << root + "/Documents/a.txt" << QStringLiteral("OrvoOS HD › Documents");
        // The path is cleaned before it is split: "Documents/x/../y" becomes "Documents/y", so x
        // does not show up.
        QTest::newRow("deeper, through ..") << root + "/Documents/x/../y/a.txt"
                                           << QStringLiteral("OrvoOS HD › Documents › y");
        QTest::newRow("at the host disk's root") << QStringLiteral("/a.txt") << disk;
        QTest::newRow("on the host disk") << QStringLiteral("/usr/share/a.txt") << disk + " › usr › share";
    }

    void locationNamesTheFoldersOnTheWay()
    {
        QFETCH(QString, path);
        QFETCH(QString, where);
        // Works on the path alone in this test, which creates none of these files or folders.
        QCOMPARE(FileInfo::locationText(QUrl::fromLocalFile(path)), where);
    }

    // A stop asked for mid-walk ends it at the next entry, and a count that goes never reports.
    void sizeWalkStopsWhenAsked()
    {
        // 50 folders with 20 files each, far more entries than the 30 questions allowed below.
        QTemporaryDir dir;
        for (int i = 0; i < 50; ++i) {
            const QString folder = dir.filePath(QStringLiteral("f%1").arg(i));
            QDir().mkpath(folder);
            for (int j = 0; j < 20; ++j)
                write(folder + QStringLiteral("/%1").arg(j), "x");
        }
        HostDisk disk;
        int asked = 0;
        // Answers no 30 times and yes at the 31st question. The walk must then give no size, not
        // the part counted so far.
        QVERIFY(!disk.allocatedSize(dir.path(), [&] { return ++asked > 30; }));
        // Exactly 31 shows that the walk asked nothing more after it was told to stop.
        QCOMPARE(asked, 31);

        // Gone while the disk still walks: the walk can't have ended first.
        QObject context;
        bool reported = false;
        HostFileSystemFake slow;
        // Held before the count starts, so the walk cannot finish while the count still exists.
        slow.hold();
        {
            // The count is destroyed at the end of this block, with its walk still held.
            FolderSize::Count count(slow, dir.path(), &context, [&](std::optional<qint64>) { reported = true; });
        }
        // Must come before the wait below, which would otherwise run into its time limit with the
        // walk still held.
        slow.release();
        QVERIFY(QThreadPool::globalInstance()->waitForDone(OrvoTest::kWaitMs));
        // A report could be waiting in the event queue after the pool is done, so the queue is
        // handled before checking that none came.
        QCoreApplication::processEvents();
        QVERIFY(!reported);

        std::optional<qint64> size;
        // Has to stay in scope until the report arrives, since destroying a count silences it.
        FolderSize::Count count(disk, dir.path(), &context, [&](std::optional<qint64> counted) { size = counted; });
        QTRY_VERIFY(size && *size > 0);
        // Nothing to count still ends the count, with no size.
        std::optional<std::optional<qint64>> missing;
        // The outer optional tells whether a report came, the inner one whether it carried a size.
        // One level could not tell "no answer yet" from "nothing to count".
        FolderSize::Count none(disk, dir.filePath(QStringLiteral("missing")), &context,
                               [&](std::optional<qint64> counted) { missing = counted; });
        QTRY_VERIFY(missing.has_value());
        QVERIFY(!missing->has_value());
    }

    void readsWithoutBlocking_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("form");
        QTest::newRow("a FIFO named like text") << QStringLiteral("pipe.txt") << QStringLiteral("card");
        QTest::newRow("a FIFO named like an image") << QStringLiteral("pipe.png") << QStringLiteral("card");
        QTest::newRow("a 10 GB sparse log") << QStringLiteral("huge.log") << QStringLiteral("text");
        // Text by its content, but the extension is not among those previewed, so the reader falls
        // back to the card.
        QTest::newRow("an extension no list has") << QStringLiteral("data.yaml") << QStringLiteral("card");
        QTest::newRow("an image in capitals") << QStringLiteral("PHOTO.PNG") << QStringLiteral("image");
        QTest::newRow("a broken image") << QStringLiteral("broken.png") << QStringLiteral("card");
        // The byte E9 at the end is not valid UTF-8. Such a file gets the card; the encoding is
        // not guessed.
        QTest::newRow("Latin-1 text") << QStringLiteral("latin.txt") << QStringLiteral("card");
    }

    // The type is looked at before anything is read, and a large file is read only in part.
    void readsWithoutBlocking()
    {
        QFETCH(QString, name);
        QFETCH(QString, form);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // Opening a FIFO for reading blocks until someone writes to it, and nobody does here. In
        // the chain below, makeSparse runs inside a condition: when it succeeds the later branches
        // are still tried, and the check that the file exists keeps huge.log from being
        // overwritten.
        if (name.startsWith(QLatin1String("pipe")))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (name == QLatin1String("huge.log") && !makeSparse(path, 10LL * 1024 * 1024 * 1024, "start\n"))
            QSKIP("This file system holds no 10 GB files");
        else if (name == QLatin1String("PHOTO.PNG"))
            QVERIFY(QImage(40, 20, QImage::Format_RGB32).save(path, "PNG"));
        else if (name == QLatin1String("latin.txt"))
            write(path, "caf\xe9");
        else if (!QFile::exists(path))
            write(path, "not what the name says");

        QElapsedTimer timer;
        timer.start();
        const PreviewReader::Content content = PreviewReader::read(HostDisk(), path);
        // A generous bound for slow machines, yet far too short for reading 10 GB in full.
        QVERIFY(timer.elapsed() < 2000);
        // Must keep the order of the enumerators in Content::Form, because the form's number is
        // used as the index.
        const QStringList forms{QStringLiteral("card"), QStringLiteral("image"), QStringLiteral("text")};
        QCOMPARE(forms.at(int(content.form)), form);
        if (name == QLatin1String("huge.log")) {
            QVERIFY(content.text.startsWith(QLatin1String("start\n")));
            // The preview is cut to 20000 characters. What follows "start\n" comes from the hole,
            // which reads as NUL bytes, and these are valid UTF-8.
            QCOMPARE(content.text.size(), 20000);
        }
        // Smaller than the preview box, so the image keeps its size and is not enlarged.
        if (name == QLatin1String("PHOTO.PNG"))
            QCOMPARE(content.image.size(), QSize(40, 20));
    }

    // A prefix cut inside a character reads as the text before it; bytes that are not UTF-8 anywhere
    // else still make it no text.
    void aCutPrefixStaysUtf8_data()
    {
        // The column "cut" says whether the bytes are only the beginning of a longer file. A null
        // text means that the bytes are not accepted as text.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("text");
        // Three bytes in UTF-8; the character below takes four.
        const QByteArray euro("\xe2\x82\xac");
        const QByteArray smile("\xf0\x9f\x98\x80");
        QTest::newRow("cut after one of three bytes") << QByteArray("ab" + euro.left(1)) << true << QStringLiteral("ab");
        QTest::newRow("cut after two of three bytes") << QByteArray("ab" + euro.left(2)) << true << QStringLiteral("ab");
        QTest::newRow("cut after three of four bytes") << QByteArray("a" + smile.left(3)) << true << QStringLiteral("a");
        QTest::newRow("a whole character at the cut") << QByteArray("a" + euro) << true << QStringLiteral("a€");
        // The same bytes as in the second row, but here the file really ends inside a character,
        // so it is not valid text.
        QTest::newRow("an uncut file ending mid-character") << QByteArray("ab" + euro.left(2)) << false << QString();
        // The byte FF never occurs in UTF-8, so a cut cannot explain it. The literal is in two
        // parts because "\xffb" would be read as one hexadecimal escape.
        QTest::newRow("a stray byte before the cut") << QByteArray("a\xff" "b") << true << QString();
    }

    void aCutPrefixStaysUtf8()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, cut);
        QFETCH(QString, text);
        const auto decoded = PreviewReader::decodePrefix(bytes, cut);
        // Goes by null, not by empty. A row that expects empty text would need a QString that is
        // empty but not null.
        QCOMPARE(decoded.has_value(), !text.isNull());
        if (decoded)
            QCOMPARE(*decoded, text);
    }

    // Characters as the user sees them: a letter with its accent mark counts once.
    void textKeepsWholeCharacters()
    {
        // Each round adds two UTF-16 units, an "e" and a combining accent, so the text has 60
        // units but 30 visible characters.
        QString accented;
        for (int i = 0; i < 30; ++i)
            accented += QStringLiteral("e\u0301");
        // 20 visible characters are 40 units. Counting units instead would stop after 10 letters.
        QCOMPARE(PreviewReader::firstGraphemes(accented, 20), accented.left(40));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.json"));
        // One byte per character, so the file holds a million characters and 20000 of them are
        // kept.
        write(path, QByteArray(1000000, '7'));
        QCOMPARE(PreviewReader::read(HostDisk(), path).text.size(), 20000);
    }

    // An image whose decoding would take more memory than allowed is no image.
    void imagesDecodeWithinALimit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wide.png"));
        // 4000 × 3000 pixels at 4 bytes each take 48 million bytes when decoded. In one colour the
        // PNG itself stays small, so the limit has to go by the decoded size and not by the file's
        // length.
        QImage wide(4000, 3000, QImage::Format_RGB32);
        wide.fill(Qt::red);
        QVERIFY(wide.save(path, "PNG"));
        PreviewReader::Limits tight;
        tight.imageMegabytes = 16;
        // About 46 MB against a limit of 16, so the reader gives the card instead of an image.
        QCOMPARE(PreviewReader::read(HostDisk(), path, tight).form, PreviewReader::Content::Form::card);
        // Within the limit it is decoded no larger than the box.
        const PreviewReader::Content fitted = PreviewReader::read(HostDisk(), path);
        QCOMPARE(fitted.form, PreviewReader::Content::Form::image);
        // The height decides: 530 / 3000 is less than 840 / 4000. The width becomes 4000 × 530 /
        // 3000, cut to 706, so the result is 706 × 530.
        QCOMPARE(fitted.image.size(), QSize(4000, 3000).scaled(QSize(840, 530), Qt::KeepAspectRatio));
    }
};

ORVO_TEST_MAIN(TestFileReading)
#include "tst_filereading.moc"
