#include "Core/WorkScheduler/InChunks.h"

#include <QMutex>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

constexpr qsizetype kRun = 256;

// What the calling thread and its helpers share. A helper that starts after every run was taken
// finds none and leaves without touching the work, which may be gone by then.
struct Runs
{
    qsizetype count = 0;
    const std::function<void(qsizetype, qsizetype)> *work = nullptr;
    std::atomic<qsizetype> next{0};
    std::atomic<int> helping{0};
    QMutex mutex;
    QWaitCondition done;

    void takeAll()
    {
        for (;;) {
            const qsizetype begin = next.fetch_add(kRun);
            if (begin >= count)
                return;
            (*work)(begin, std::min(begin + kRun, count));
        }
    }
};

} // namespace

void inChunks(qsizetype count, qsizetype minimumRun, const std::function<void(qsizetype, qsizetype)> &work)
{
    if (count < 2 * minimumRun) {
        work(qsizetype(0), count);
        return;
    }
    auto runs = std::make_shared<Runs>();
    runs->count = count;
    runs->work = &work;
    QThreadPool *pool = QThreadPool::globalInstance();
    const qsizetype wanted = std::min<qsizetype>(pool->maxThreadCount(), (count + kRun - 1) / kRun - 1);
    for (qsizetype i = 0; i < wanted; ++i) {
        // Never queued: a helper waiting in the queue could wait behind this very thread.
        const bool started = pool->tryStart([runs] {
            runs->helping.fetch_add(1);
            runs->takeAll();
            if (runs->helping.fetch_sub(1) == 1) {
                QMutexLocker lock(&runs->mutex);
                runs->done.wakeAll();
            }
        });
        if (!started)
            break;
    }
    runs->takeAll();
    QMutexLocker lock(&runs->mutex);
    while (runs->helping.load() > 0)
        runs->done.wait(&runs->mutex);
}
