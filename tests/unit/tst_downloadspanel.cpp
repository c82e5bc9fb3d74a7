/*
 * Checks the sizes and ring position shown for downloads, and the counts the manager keeps of
 * running and ended ones. The formatting functions get their locale as an argument, so the
 * expected texts don't depend on the machine's settings. The count test uses a real disk and a
 * temporary folder, with no engine: it begins, advances and cancels items directly.
 */
#include "Apps/Explorer/Downloads/DownloadFormats.h"
#include "Model/Browser/DownloadsManager.h"
#include "Platform/HostDisk.h"

#include "TestMain.h"

#include <QSignalSpy>
#include <QTemporaryDir>

class DownloadsPanelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Units step by 1000, with no decimals for KB, one for MB and two for GB.
    void byteCounts_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << qint64(0) << "0 bytes";
        QTest::newRow("one") << qint64(1) << "1 byte";
        QTest::newRow("below a kilobyte") << qint64(999) << "999 bytes";
        QTest::newRow("a kilobyte") << qint64(1000) << "1 KB";
        QTest::newRow("kilobytes round") << qint64(14499) << "14 KB";
        // 999.6 KB would round to "1000 KB", so the next unit is used instead.
        QTest::newRow("rounds up into megabytes") << qint64(999600) << "1.0 MB";
        QTest::newRow("megabytes") << qint64(3400000) << "3.4 MB";
        QTest::newRow("gigabytes") << qint64(1250000000) << "1.25 GB";
        // 10,737,418,240 bytes, or 10.74 in decimal units. The qint64 comes first so that the
        // product is computed in 64 bits; it would overflow an int.
        QTest::newRow("ten binary gigabytes") << qint64(10) * 1024 * 1024 * 1024 << "10.74 GB";
        QTest::newRow("grouping") << qint64(999) * 1000 << "999 KB";
    }
    void byteCounts()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(DownloadFormats::byteCount(bytes, QLocale(QLocale::English, QLocale::UnitedStates)), text);
    }

    // A total of zero or less counts as unknown, and only the received size is shown. In each row
    // the finished text gives the larger of the two numbers.
    void statusTexts_data()
    {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("finished");
        QTest::newRow("known total") << qint64(1500000) << qint64(3000000) << "1.5 MB of 3.0 MB" << "3.0 MB";
        QTest::newRow("unknown total") << qint64(2000) << qint64(0) << "2 KB" << "2 KB";
        QTest::newRow("negative total") << qint64(2000) << qint64(-1) << "2 KB" << "2 KB";
        // More arrived than announced: the finished size is what arrived.
        QTest::newRow("more than announced") << qint64(5000) << qint64(4000) << "5 KB of 4 KB" << "5 KB";
    }
    void statusTexts()
    {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(QString, running);
        QFETCH(QString, finished);
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QCOMPARE(DownloadFormats::sizeText(received, total, english), running);
        QCOMPARE(DownloadFormats::finishedText(received, total, english), finished);
    }

    void aGermanSizeUsesItsDecimalComma()
    {
        QCOMPARE(DownloadFormats::byteCount(3400000, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("3,4 MB"));
    }

    // Below 0.03 the ring would show next to nothing, so that is its floor; the larger values here
    // pass through unchanged.
    void theRingShowsAtLeastAShortArc()
    {
        QCOMPARE(DownloadFormats::ringEnd(0), 0.03);
        QCOMPARE(DownloadFormats::ringEnd(0.4), 0.4);
        QCOMPARE(DownloadFormats::ringEnd(1), 1.0);
    }

    // The running and ended counts the button and Clear follow, and only real changes are told.
    void runningAndEndedCounts()
    {
        QTemporaryDir dir;
        HostDisk disk;
        // Declared after the folder and the disk it refers to, so it is destroyed before them.
        DownloadsManager downloads(disk, [&dir] { return dir.path(); });
        QSignalSpy running(&downloads, &DownloadsManager::runningCountChanged);
        QSignalSpy ended(&downloads, &DownloadsManager::endedCountChanged);
        DownloadItem *a = downloads.begin(QStringLiteral("a.bin"), {});
        DownloadItem *b = downloads.begin(QStringLiteral("b.bin"), {});
        a->setProgress(0.2);
        b->setProgress(0.6);
        QCOMPARE(downloads.runningCount(), 2);
        QCOMPARE(downloads.endedCount(), 0);
        QCOMPARE(running.size(), 2);
        QCOMPARE(ended.size(), 0);
        // The mean of 0.2 and 0.6, above the ring's floor. QCOMPARE allows for rounding in
        // doubles.
        QCOMPARE(DownloadFormats::ringEnd(downloads.overallProgress()), 0.4);

        // Cancelling moves one item from running to ended, so each signal fires once more.
        downloads.cancel(b);
        QCOMPARE(downloads.runningCount(), 1);
        QCOMPARE(downloads.endedCount(), 1);
        QCOMPARE(running.size(), 3);
        QCOMPARE(ended.size(), 1);
        // Progress alone changes neither count, so the running signal stays silent.
        a->setProgress(0.5);
        QCOMPARE(running.size(), 3);

        // Only the cancelled item goes; the running one stays, and its count is not announced
        // again.
        downloads.clearFinished();
        QCOMPARE(downloads.count(), 1);
        QCOMPARE(downloads.endedCount(), 0);
        QCOMPARE(ended.size(), 2);
        QCOMPARE(running.size(), 3);
    }
};

ORVO_TEST_MAIN(DownloadsPanelTest)
#include "tst_downloadspanel.moc"
