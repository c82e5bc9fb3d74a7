#include "Core/WorkScheduler/InChunks.h"

#include <QMutex>
#include <QThreadPool>
#include <QWaitCondition>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

constexpr qsizetype kRun = 256;
// A run that stopped to wait for more than one item in this many was waiting on its disk, not
// now and then on a lock or a page.
constexpr long kWaitsPerItem = 16;

long voluntarySwitches()
{
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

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

void inChunksWhereWaiting(qsizetype count, qsizetype minimumRun, const std::function<void(qsizetype, qsizetype)> &work)
{
    const qsizetype first = std::min(count, kRun);
    const long switchesBefore = voluntarySwitches();
    work(qsizetype(0), first);
    if (first == count)
        return;
    if ((voluntarySwitches() - switchesBefore) * kWaitsPerItem <= first) {
        work(first, count);
        return;
    }
    inChunks(count - first, minimumRun, [&](qsizetype begin, qsizetype end) { work(first + begin, first + end); });
}
