/*
 * Plays the browser engine against the download delegate and checks what the manager lists and
 * what ends up on disk. A test announces a download under an id, gets back the URL of a partial
 * file, writes that file itself, then reports progress or an end state under the same id. The
 * outcome is read from the manager's items, the folder's listing and the ids the fake deck noted
 * as resumed or cancelled. The download folder outlives a single test, so tests that depend on its
 * contents empty it first.
 */
#include "BrowserTesting.h"
#include "TestMain.h"

#include "Model/Browser/ChromiumDownloads.h"
#include "Model/Windows/ConfirmCenter.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QScopeGuard>
#include <QUuid>

using namespace BrowserTesting;

class DownloadsTest : public QObject
{
    Q_OBJECT

private:
    // Hidden files are included because partial names begin with a dot, and the order is fixed so
    // that a whole listing can be compared at once.
    static QStringList files(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // What the engine leaves when a download completes: its file at the path it was given.
    static void engineWrote(const QUrl &partial, const QByteArray &body = "body")
    {
        // The file closes when the helper returns, so the bytes are on disk before the caller
        // reports completion. A failed check here leaves only this helper; the test itself runs
        // on, marked as failed.
        QFile file(partial.toLocalFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(body);
    }

    static ORVOChromiumDownloadDelegate &delegateOf(World &world) { return *world.deck().downloads; }

    // Call this before the first download is announced: names are chosen past the files that
    // exist, so leftovers would shift the expected numbers.
    static QString emptiedFolder(World &world)
    {
        const QString folder = world.prefs().downloadFolderPath();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        return folder;
    }

private Q_SLOTS:
    void suggestedNamesBecomeOneSafeName_data()
    {
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "report.pdf" << "report.pdf";
        QTest::newRow("separators") << "x/y\\z.txt" << "x-y-z.txt";
        // Slashes become dashes first, giving "..-..-.bashrc"; then the leading dots go, which
        // leaves "-..-.bashrc".
        QTest::newRow("climbing") << "../../.bashrc" << "-..-.bashrc";
        QTest::newRow("hidden") << ".profile" << "profile";
        // Nothing is left once the leading dots are gone, so the fallback name applies, as it does
        // for an empty suggestion.
        QTest::newRow("only dots") << ".." << "Download";
        QTest::newRow("empty") << "" << "Download";
        // The literal is split because "c" is a hex digit: unsplit, the escape would read as \x01c
        // and swallow the letter.
        QTest::newRow("control characters") << QString("a\nb\x01" "c.txt") << "abc.txt";
        // U+202E shows the text after it reversed, so this name would look like "invoiceexe.pdf"
        // while really ending in .exe.
        QTest::newRow("right-to-left override") << QString("invoice\u202Efdp.exe") << "invoicefdp.exe";
        // 251 letters and the four characters of ".zip" make 255, the longest file name common
        // Linux file systems take. The stem is cut, not the extension.
        QTest::newRow("too long keeps the extension") << QString(300, 'a') + ".zip" << QString(251, 'a') + ".zip";
    }

    void suggestedNamesBecomeOneSafeName()
    {
        QFETCH(QString, suggested);
        QFETCH(QString, name);
        QCOMPARE(DownloadsManager::safeName(suggested), name);
    }

    // The name is chosen when a download begins, past what exists and what running downloads
    // took; the file takes it only once complete.
    void eachDownloadGetsANameOfItsOwn()
    {
        World world;
        const QString folder = emptiedFolder(world);
        // Opening for writing is enough to create the file; its contents don't matter, only that
        // the name is taken.
        QFile existing(folder + "/a.zip");
        QVERIFY(existing.open(QIODevice::WriteOnly));
        QFile existing2(folder + "/a 2.zip");
        QVERIFY(existing2.open(QIODevice::WriteOnly));
        // A link planted under a wanted name is never followed.
        QVERIFY(QFile::link("/etc/hostname", folder + "/planted"));
        ORVOChromiumDownloadDelegate &delegate = *world.deck().downloads;
        DownloadsManager &downloads = world.services->downloads();
        // The newest download is first in the list, so the item has to be fetched right after its
        // announcement. The last argument, true, marks a download the user asked for, which begins
        // without a question.
        const auto begin = [&](quint32 id, const QString &name) {
            const QUrl partial = delegate.chromiumDownload(id, name, nullptr, true);
            return std::pair{partial, downloads.items().first()};
        };
        // "a.zip" and "a 2.zip" exist, so the first download gets "a 3.zip". The second gets "a
        // 4.zip" although no "a 3.zip" is on disk yet, because a running download holds that name.
        const auto [firstPartial, first] = begin(1, "a.zip");
        const auto [secondPartial, second] = begin(2, "a.zip");
        QCOMPARE(first->destination().toLocalFile(), folder + "/a 3.zip");
        QCOMPARE(second->destination().toLocalFile(), folder + "/a 4.zip");
        QCOMPARE(begin(3, "archive.tar.gz").second->filename(), QStringLiteral("archive.tar.gz"));
        // The number goes before the last extension only, hence "archive.tar 2.gz" and not
        // "archive 2.tar.gz".
        QCOMPARE(begin(4, "archive.tar.gz").second->filename(), QStringLiteral("archive.tar 2.gz"));
        QCOMPARE(begin(5, "../../escape").second->filename(), QStringLiteral("-..-escape"));
        QCOMPARE(begin(6, "planted").second->filename(), QStringLiteral("planted 2"));

        // Written under hidden names beside; nothing bears a chosen name yet.
        QCOMPARE(QFileInfo(firstPartial.toLocalFile()).absolutePath(), folder);
        QVERIFY(DownloadsManager::isPartialName(firstPartial.fileName()));
        QVERIFY(firstPartial != secondPartial);
        // Announcing a download creates no file, not even the partial one. The planted link is
        // listed because its target exists; QDir leaves out dangling links unless asked for system
        // entries.
        QCOMPARE(files(folder), (QStringList{"a 2.zip", "a.zip", "planted"}));

        // Complete: the file takes its name; one taken meanwhile is passed over, never replaced.
        engineWrote(firstPartial, "first");
        delegate.chromiumDownloadProgress(1, 5, 5, ORVOChromiumDownloadState::complete);
        // This takes the name the second download chose at its start. On completion "a 3.zip" and
        // "a 4.zip" both exist, so the file lands as "a 5.zip" and the item's name and destination
        // follow.
        QFile third(folder + "/a 4.zip");
        QVERIFY(third.open(QIODevice::WriteOnly));
        third.write("mine");
        third.close();
        engineWrote(secondPartial, "second");
        delegate.chromiumDownloadProgress(2, 6, 6, ORVOChromiumDownloadState::complete);
        QCOMPARE(first->state(), DownloadItem::State::finished);
        QCOMPARE(second->state(), DownloadItem::State::finished);
        QCOMPARE(second->filename(), QStringLiteral("a 5.zip"));
        QCOMPARE(second->destination().toLocalFile(), folder + "/a 5.zip");
        // A missing file reads as empty, which fails the comparisons below since each expects some
        // content.
        const auto read = [&](const QString &name) {
            QFile file(folder + '/' + name);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QCOMPARE(read("a 3.zip"), QByteArray("first"));
        QCOMPARE(read("a 4.zip"), QByteArray("mine"));
        QCOMPARE(read("a 5.zip"), QByteArray("second"));
    }

    // What the engine wrote for downloads a killed process left behind goes at the next start;
    // nothing else does.
    void aKilledRunsPartialFilesGoAtTheNextStart()
    {
        // The folder is arranged before the World exists, because its start sweeps the folder on a
        // worker.
        const QString folder = AppPaths::downloads().toLocalFile();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // The first two names carry a full UUID after the prefix and must go. "kept.download"
        // lacks the prefix and ".partial-mine" has no UUID, so both must stay.
        for (const QString &name : {".partial-" + id, ".partial-" + id + ".download", QStringLiteral("kept.download"),
                                    QStringLiteral(".partial-mine")}) {
            QFile file(folder + '/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Set back a minute so that the files are clearly older than this run's start.
            file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-60), QFileDevice::FileModificationTime);
        }
        World world;
        // The sweep runs on a worker, so the listing is polled until it matches.
        QTRY_COMPARE(files(folder), (QStringList{".partial-mine", "kept.download"}));
    }

    // A file this run writes to is never a leftover, even when the clock gave it a time before the
    // start (file times come from a coarse clock, and clocks step back).
    void theStartsSweepLeavesThisRunsPartialFiles()
    {
        const QString folder = AppPaths::downloads().toLocalFile();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        // Its old-looking files would be the next test's leftovers, swept while that test arranges
        // the folder.
        const auto emptyAfter = qScopeGuard([&] {
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
        });
        // Holding the disk stops the sweep at its first read, which leaves time to create this
        // run's files while the sweep is still under way.
        HostFileSystemFake disk;
        disk.hold();
        {
            DownloadsManager downloads(disk, [&] { return folder; });
            // Before the manager goes, which waits for its sweep.
            const auto release = qScopeGuard([&] { disk.release(); });
            // Once a read is held the sweep has surely begun, so the files below appear in the
            // middle of it.
            QTRY_COMPARE(disk.heldReads(), 1);
            const std::optional<QString> partial = downloads.partialPath();
            QVERIFY(partial);
            for (const QString &path : {*partial, *partial + ".download"}) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("body");
                // Flushed before the time is set: bytes still buffered would be written at close
                // and give the file a fresh time.
                file.flush();
                file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-1), QFileDevice::FileModificationTime);
            }
        }
        // Leaving the block released the disk and waited for the sweep, so the listing is final
        // and needs no polling.
        QCOMPARE(files(folder).size(), 2);
    }

    // A download folder inside the private disk that leads outside is no download folder.
    void aDownloadFolderLeadingOutsideTakesNothing()
    {
        // Arranged before the system starts, whose start sweeps the folder on a worker.
        const QString downloadsFolder = AppPaths::downloads().toLocalFile();
        QTemporaryDir outside;
        // The real folder has to go first, since a link can't be created where something already
        // exists.
        QDir(downloadsFolder).removeRecursively();
        QVERIFY(QFile::link(outside.path(), downloadsFolder));
        // Removing the link leaves its target alone, and a real folder is put back for the tests
        // that follow. Declared before the World, this runs after the World is gone.
        const auto restore = qScopeGuard([&] {
            QFile::remove(downloadsFolder);
            QDir().mkpath(downloadsFolder);
        });
        World world;
        QVERIFY(world.prefs().downloadFolderPath().isEmpty());
        // The empty URL gives the engine nowhere to write, yet the attempt is still listed, as
        // failed.
        QVERIFY(delegateOf(world).chromiumDownload(40, "away.txt", nullptr, true).isEmpty());
        QCOMPARE(world.services->downloads().items().first()->state(), DownloadItem::State::failed);
        QVERIFY(QDir(outside.path()).isEmpty());
    }

    // A download the page starts on its own waits for the tab's question: agreed, it goes on;
    // refused, it is cancelled and listed nowhere. A second one asked meanwhile is refused.
    void aDownloadWithoutAGestureIsAskedInItsTab()
    {
        World world;
        emptiedFolder(world);
        BrowserTab *tab = world.services->mainModel()->selectedTab();
        // The page needs an address, since the question names the host that started the download.
        tab->load(QUrl("https://example.org/"));
        FakePage &page = World::page(*tab);
        page.navigate(QUrl("https://example.org/"), "Example");
        ORVOChromiumDownloadDelegate &delegate = delegateOf(world);
        DownloadsManager &downloads = world.services->downloads();
        ConfirmCenter &dialog = *tab->dialog();

        // The engine gets its partial path at once, but the item is not listed until the question
        // is answered. The dialog already shows the safe name: "../notes.txt" becomes
        // "..-notes.txt", then "-notes.txt".
        const QUrl partial = delegate.chromiumDownload(30, "../notes.txt", &page, false);
        QVERIFY(partial.isLocalFile());
        QCOMPARE(downloads.count(), 0);
        QCOMPARE(dialog.title(), QStringLiteral("Download “-notes.txt”?"));
        QCOMPARE(dialog.message(), QStringLiteral("example.org started the download on its own."));
        QVERIFY(delegate.chromiumDownload(31, "more.txt", &page, false).isEmpty());
        QVERIFY(!delegate.chromiumDownloadProgress(30, 10, 100, ORVOChromiumDownloadState::running));
        dialog.answer(true);
        // Agreeing tells the engine to resume this id; only now does the list grow.
        QCOMPARE(world.deck().resumedDownloads, QList<quint32>{30});
        QCOMPARE(downloads.count(), 1);
        QCOMPARE(downloads.items().first()->filename(), QStringLiteral("-notes.txt"));

        const QUrl refused = delegate.chromiumDownload(32, "no.txt", &page, false);
        dialog.answer(false);
        // Only 32 is here: download 31 was refused by its empty URL and needed no cancelling.
        QCOMPARE(world.deck().cancelledDownloads, QList<quint32>{32});
        QCOMPARE(downloads.count(), 1);
        QVERIFY(!QFileInfo::exists(refused.toLocalFile()));

        // Complete before the answer came: agreed, it lands at once.
        const QUrl small = delegate.chromiumDownload(33, "small.txt", &page, false);
        engineWrote(small, "small");
        // Completion reported before the answer is kept, not acted on; the answer then takes the
        // item straight to finished.
        QVERIFY(!delegate.chromiumDownloadProgress(33, 5, 5, ORVOChromiumDownloadState::complete));
        dialog.answer(true);
        QCOMPARE(downloads.items().first()->state(), DownloadItem::State::finished);
        QVERIFY(QFileInfo::exists(downloads.items().first()->destination().toLocalFile()));

        // No tab to ask: refused.
        QVERIFY(delegate.chromiumDownload(34, "orphan.txt", nullptr, false).isEmpty());
    }

    void progressFinishesFailsAndCancels()
    {
        World world;
        // Checks the model's signals and indexes at each change while the test runs.
        QAbstractItemModelTester tester(&world.services->downloads(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        DownloadsManager &downloads = world.services->downloads();
        ORVOChromiumDownloadDelegate &delegate = delegateOf(world);
        QList<DownloadItem *> finished;
        downloads.setOnFinish([&](DownloadItem *item) { finished << item; });

        const QUrl unknownPartial = delegate.chromiumDownload(10, "unknown-size.bin", nullptr, true);
        DownloadItem *unknown = downloads.items().first();
        // A total of 0 means the size is unknown, so progress stays at 0 however much arrives.
        QVERIFY(!delegate.chromiumDownloadProgress(10, 500, 0, ORVOChromiumDownloadState::running));
        QCOMPARE(unknown->progress(), 0.0);
        delegate.chromiumDownload(11, "half.bin", nullptr, true);
        DownloadItem *half = downloads.items().first();
        delegate.chromiumDownloadProgress(11, 50, 100, ORVOChromiumDownloadState::running);
        // The mean over running downloads: (0 + 0.5) / 2.
        QCOMPARE(downloads.overallProgress(), 0.25);
        engineWrote(unknownPartial);
        QVERIFY(!delegate.chromiumDownloadProgress(10, 800, 0, ORVOChromiumDownloadState::complete));
        QCOMPARE(unknown->state(), DownloadItem::State::finished);
        QCOMPARE(unknown->progress(), 1.0);
        QCOMPARE(finished, QList<DownloadItem *>{unknown});
        // The finished download no longer counts, which leaves 0.5 from the other one; counting it
        // would give 0.75.
        QCOMPARE(downloads.overallProgress(), 0.5);

        // Cancelled in the list: the engine hears at once, and a late interruption leaves it
        // cancelled.
        downloads.cancel(half);
        QCOMPARE(world.deck().cancelledDownloads, QList<quint32>{11});
        QVERIFY(!delegate.chromiumDownloadProgress(11, 60, 100, ORVOChromiumDownloadState::interrupted));
        QCOMPARE(half->state(), DownloadItem::State::cancelled);

        delegate.chromiumDownload(12, "broken.bin", nullptr, true);
        DownloadItem *broken = downloads.items().first();
        delegate.chromiumDownloadProgress(12, 1, 10, ORVOChromiumDownloadState::interrupted);
        QCOMPARE(broken->state(), DownloadItem::State::failed);
        QCOMPARE(broken->failureMessage(), QStringLiteral("Download failed"));
        QVERIFY(!QFileInfo::exists(broken->destination().toLocalFile()));
        // One the disk had no room for says so, and leaves nothing either.
        const QUrl fullPartial = delegate.chromiumDownload(14, "full.bin", nullptr, true);
        DownloadItem *full = downloads.items().first();
        // The partial file is really written here, so that its removal can be seen below.
        engineWrote(fullPartial);
        delegate.chromiumDownloadProgress(14, 1, 10, ORVOChromiumDownloadState::diskFull);
        QCOMPARE(full->state(), DownloadItem::State::failed);
        QCOMPARE(full->failureMessage(), QStringLiteral("The disk is full"));
        QVERIFY(!QFileInfo::exists(fullPartial.toLocalFile()));
        // Neither the cancelled download nor the two failed ones reached the finish callback.
        QCOMPARE(finished.size(), 1);
        // An id that was never announced is ignored.
        QVERIFY(!delegate.chromiumDownloadProgress(99, 1, 1, ORVOChromiumDownloadState::complete));

        // Cancelled, then complete after all: the file goes.
        const QUrl latePartial = delegate.chromiumDownload(13, "late.bin", nullptr, true);
        DownloadItem *late = downloads.items().first();
        downloads.cancel(late);
        engineWrote(latePartial);
        QVERIFY(!delegate.chromiumDownloadProgress(13, 4, 4, ORVOChromiumDownloadState::complete));
        QVERIFY(!QFileInfo::exists(latePartial.toLocalFile()));
        QVERIFY(!QFileInfo::exists(late->destination().toLocalFile()));

        // All five items have ended by now, whether finished, failed or cancelled, so clearing
        // empties the list.
        downloads.clearFinished();
        QCOMPARE(downloads.count(), 0);
    }

    // A complete file that can't take its name fails, and what the engine wrote goes with it.
    void aFileThatCannotTakeItsNameFailsAndLeavesNothing()
    {
        World world;
        const QString folder = emptiedFolder(world);
        ORVOChromiumDownloadDelegate &delegate = delegateOf(world);
        const QUrl partial = delegate.chromiumDownload(50, "report.pdf", nullptr, true);
        DownloadItem *item = world.services->downloads().items().first();
        // The failure is set on the path chosen at the start, so it has to be in place before
        // completion moves the file there. Unlike a name taken meanwhile, this error doesn't lead
        // to a try under the next number.
        world.disk.fail(item->destination().toLocalFile(), EIO);
        engineWrote(partial);

        QVERIFY(!delegate.chromiumDownloadProgress(50, 4, 4, ORVOChromiumDownloadState::complete));
        QCOMPARE(item->state(), DownloadItem::State::failed);
        QCOMPARE(files(folder), QStringList());
    }

    void quittingExplorerCancelsRunningDownloadsOnly()
    {
        World world;
        DownloadsManager &downloads = world.services->downloads();
        ORVOChromiumDownloadDelegate &delegate = delegateOf(world);
        engineWrote(delegate.chromiumDownload(20, "done.bin", nullptr, true));
        delegate.chromiumDownloadProgress(20, 1, 1, ORVOChromiumDownloadState::complete);
        delegate.chromiumDownload(21, "running.bin", nullptr, true);
        world.services->quitExplorer({});
        // Newest first: index 1 is the finished download, index 0 the one still running. Quitting
        // keeps both in the list, and the engine hears of the running one only.
        QCOMPARE(downloads.items().at(1)->state(), DownloadItem::State::finished);
        QCOMPARE(downloads.items().at(0)->state(), DownloadItem::State::cancelled);
        QCOMPARE(world.deck().cancelledDownloads, QList<quint32>{21});
        QVERIFY(QFileInfo::exists(downloads.items().at(1)->destination().toLocalFile()));
        QVERIFY(!QFileInfo::exists(downloads.items().at(0)->destination().toLocalFile()));
    }
};

ORVO_TEST_MAIN(DownloadsTest)
#include "tst_downloads.moc"
