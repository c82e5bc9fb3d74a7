#include "Core/WorkScheduler/FailureNotice.h"
#include "Core/WorkScheduler/WorkerResult.h"

#include "TestMain.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <memory>
#include <optional>

class WorkerResultTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A result, or the end of work without one, comes on the context's thread through the event
    // loop, even when the work ended before the call returned.
    void theResultComesLaterOnTheContextsThread()
    {
        QObject context;
        QThreadPool pool;
        std::optional<int> value;
        bool ended = false;
        QThread *thread = nullptr;
        whenDone(QtConcurrent::run(&pool, [] { return 42; }), &context, [&](int v) {
            value = v;
            thread = QThread::currentThread();
        });
        whenDone(QtConcurrent::run(&pool, [] {}), &context, [&] { ended = true; });
        pool.waitForDone();
        QVERIFY(!value && !ended);
        QTRY_VERIFY(value && ended);
        QCOMPARE(*value, 42);
        QCOMPARE(thread, QThread::currentThread());
    }

    // A context deleted while its work runs hears nothing, and nothing is left posted to it.
    void aContextDeletedFirstHearsNothing()
    {
        QThreadPool pool;
        QSemaphore finish;
        int heard = 0;
        auto *context = new QObject;
        whenDone(QtConcurrent::run(&pool, [&finish] {
            finish.acquire();
            return 1;
        }), context, [&heard](int) { ++heard; });
        delete context;
        finish.release();
        pool.waitForDone();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(heard, 0);
    }

    // Contexts deleted just as their work ends, at every offset around that moment: the end must
    // never be posted to an object already gone.
    void deletionRacingTheEndOfTheWork()
    {
        QThreadPool pool;
        pool.setMaxThreadCount(2);
        std::atomic<int> heard = 0;
        for (int round = 0; round < 4000; ++round) {
            auto go = std::make_shared<std::atomic<bool>>(false);
            auto *context = new QObject;
            whenDone(QtConcurrent::run(&pool, [go] {
                while (!go->load())
                    QThread::yieldCurrentThread();
                return 1;
            }), context, [&heard](int) { ++heard; });
            go->store(true);
            for (volatile int spin = 0; spin < round % 64;)
                spin = spin + 1;
            delete context;
        }
        pool.waitForDone();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(heard.load(), 0);
    }

    // A worker's failed write reaches the notice's thread through the event loop; a notice
    // already gone hears nothing, and its reporter stays safe to call.
    void aFailureNoticeTellsItsOwnThreadWhileItLives()
    {
        QThreadPool pool;
        auto notice = std::make_unique<FailureNotice>();
        QThread *heardOn = nullptr;
        QObject::connect(notice.get(), &FailureNotice::told, notice.get(), [&heardOn] { heardOn = QThread::currentThread(); });
        const FailureNotice::Reporter report = notice->reporter();
        QtConcurrent::run(&pool, [report] { report(QStringLiteral("The disk is full")); }).waitForFinished();
        QVERIFY(!heardOn);
        QTRY_COMPARE(heardOn, QThread::currentThread());

        QtConcurrent::run(&pool, [report] { report(std::nullopt); }).waitForFinished();
        notice.reset();
        QtConcurrent::run(&pool, [report] { report(QStringLiteral("The disk is full")); }).waitForFinished();
        QCoreApplication::sendPostedEvents();
    }
};

ORVO_TEST_MAIN(WorkerResultTest)
#include "tst_workerresult.moc"
