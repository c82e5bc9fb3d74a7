#include "BrowserTesting.h"
#include "TestMain.h"

#include "Model/Browser/ChromiumDownloads.h"

#include <QAbstractItemModelTester>
#include <QDir>

using namespace BrowserTesting;

class DownloadsTest : public QObject
{
    Q_OBJECT

private:
    static QStringList files(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private Q_SLOTS:
    void suggestedNamesBecomeOneSafeName_data()
    {
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "report.pdf" << "report.pdf";
        QTest::newRow("separators") << "x/y\\z.txt" << "x-y-z.txt";
        QTest::newRow("climbing") << "../../.bashrc" << "-..-.bashrc";
        QTest::newRow("hidden") << ".profile" << "profile";
        QTest::newRow("only dots") << ".." << "Download";
        QTest::newRow("empty") << "" << "Download";
        QTest::newRow("control characters") << QString("a\nb\x01" "c.txt") << "abc.txt";
        QTest::newRow("right-to-left override") << QString("invoice\u202Efdp.exe") << "invoicefdp.exe";
        QTest::newRow("too long keeps the extension") << QString(300, 'a') + ".zip" << QString(251, 'a') + ".zip";
    }

    void suggestedNamesBecomeOneSafeName()
    {
        QFETCH(QString, suggested);
        QFETCH(QString, name);
        QCOMPARE(DownloadsManager::safeName(suggested), name);
    }

    void eachDownloadGetsAFileOfItsOwn()
    {
        World world;
        const QString folder = world.prefs().downloadFolderPath();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QFile existing(folder + "/a.zip");
        QVERIFY(existing.open(QIODevice::WriteOnly));
        QFile existing2(folder + "/a 2.zip");
        QVERIFY(existing2.open(QIODevice::WriteOnly));
        ORVOChromiumDownloadDelegate &delegate = *world.deck().downloads;
        // Two downloads of one name at once never share a file.
        const QUrl first = delegate.chromiumDownload(1, "a.zip");
        const QUrl second = delegate.chromiumDownload(2, "a.zip");
        QCOMPARE(first.toLocalFile(), folder + "/a 3.zip");
        QCOMPARE(second.toLocalFile(), folder + "/a 4.zip");
        QCOMPARE(delegate.chromiumDownload(3, "archive.tar.gz").toLocalFile(), folder + "/archive.tar.gz");
        QCOMPARE(delegate.chromiumDownload(4, "archive.tar.gz").toLocalFile(), folder + "/archive.tar 2.gz");
        QCOMPARE(delegate.chromiumDownload(5, "../../escape").toLocalFile(), folder + "/-..-escape");
        QCOMPARE(world.services->downloads().items().first()->filename(), QStringLiteral("-..-escape"));
        // A link planted under a wanted name is never followed.
        QVERIFY(QFile::link("/etc/hostname", folder + "/planted"));
        QCOMPARE(delegate.chromiumDownload(6, "planted").toLocalFile(), folder + "/planted 2");
    }

    void progressFinishesFailsAndCancels()
    {
        World world;
        QAbstractItemModelTester tester(&world.services->downloads(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        DownloadsManager &downloads = world.services->downloads();
        ORVOChromiumDownloadDelegate &delegate = *world.deck().downloads;
        QList<DownloadItem *> finished;
        downloads.setOnFinish([&](DownloadItem *item) { finished << item; });

        delegate.chromiumDownload(10, "unknown-size.bin");
        DownloadItem *unknown = downloads.items().first();
        QVERIFY(!delegate.chromiumDownloadProgress(10, 500, 0, false, false));
        QCOMPARE(unknown->progress(), 0.0);
        delegate.chromiumDownload(11, "half.bin");
        DownloadItem *half = downloads.items().first();
        delegate.chromiumDownloadProgress(11, 50, 100, false, false);
        QCOMPARE(downloads.overallProgress(), 0.25);
        QVERIFY(!delegate.chromiumDownloadProgress(10, 800, 0, true, false));
        QCOMPARE(unknown->state(), DownloadItem::State::finished);
        QCOMPARE(unknown->progress(), 1.0);
        QCOMPARE(finished, QList<DownloadItem *>{unknown});
        QCOMPARE(downloads.overallProgress(), 0.5);

        // Cancelled in the list: the next report cancels the transfer, the file goes, and a late
        // interruption leaves it cancelled.
        const QString halfPath = half->destination().toLocalFile();
        QVERIFY(QFileInfo::exists(halfPath));
        downloads.cancel(half);
        QVERIFY(!QFileInfo::exists(halfPath));
        QVERIFY(delegate.chromiumDownloadProgress(11, 60, 100, false, false));
        QVERIFY(!delegate.chromiumDownloadProgress(11, 60, 100, false, true));
        QCOMPARE(half->state(), DownloadItem::State::cancelled);

        delegate.chromiumDownload(12, "broken.bin");
        DownloadItem *broken = downloads.items().first();
        delegate.chromiumDownloadProgress(12, 1, 10, false, true);
        QCOMPARE(broken->state(), DownloadItem::State::failed);
        QCOMPARE(broken->failureMessage(), QStringLiteral("Download failed"));
        QVERIFY(!QFileInfo::exists(broken->destination().toLocalFile()));
        QCOMPARE(finished.size(), 1);
        QVERIFY(!delegate.chromiumDownloadProgress(99, 1, 1, true, false));

        downloads.clearFinished();
        QCOMPARE(downloads.count(), 0);
    }

    void quittingExplorerCancelsRunningDownloadsOnly()
    {
        World world;
        DownloadsManager &downloads = world.services->downloads();
        ORVOChromiumDownloadDelegate &delegate = *world.deck().downloads;
        delegate.chromiumDownload(20, "done.bin");
        delegate.chromiumDownloadProgress(20, 1, 1, true, false);
        delegate.chromiumDownload(21, "running.bin");
        world.services->quitExplorer({});
        QCOMPARE(downloads.items().at(1)->state(), DownloadItem::State::finished);
        QCOMPARE(downloads.items().at(0)->state(), DownloadItem::State::cancelled);
        QVERIFY(QFileInfo::exists(downloads.items().at(1)->destination().toLocalFile()));
        QVERIFY(!QFileInfo::exists(downloads.items().at(0)->destination().toLocalFile()));
    }
};

ORVO_TEST_MAIN(DownloadsTest)
#include "tst_downloads.moc"
