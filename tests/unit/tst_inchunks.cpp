#include "Core/WorkScheduler/InChunks.h"

#include "TestMain.h"

#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <memory>

class InChunksTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Workers to ask even on a machine of one core.
        QThreadPool::globalInstance()->setMaxThreadCount(4);
    }

    void workersHelpOnlyWorkThatWaits_data()
    {
        QTest::addColumn<bool>("waits");
        QTest::addColumn<bool>("helped");
        QTest::newRow("answered at once") << false << false;
        QTest::newRow("each item waited for") << true << true;
    }
    void workersHelpOnlyWorkThatWaits()
    {
        QFETCH(bool, waits);
        QFETCH(bool, helped);
        constexpr qsizetype count = 3000;
        const auto done = std::make_unique<std::atomic<int>[]>(count);
        std::atomic<bool> elsewhere = false;
        const QThread *caller = QThread::currentThread();
        inChunksWhereWaiting(count, 1000, [&](qsizetype begin, qsizetype end) {
            if (QThread::currentThread() != caller)
                elsewhere = true;
            for (qsizetype i = begin; i < end; ++i) {
                if (waits)
                    QThread::usleep(100);
                done[size_t(i)].fetch_add(1);
            }
        });
        for (qsizetype i = 0; i < count; ++i)
            QCOMPARE(done[size_t(i)].load(), 1);
        QCOMPARE(elsewhere.load(), helped);
    }
};

ORVO_TEST_MAIN(InChunksTest)
#include "tst_inchunks.moc"
