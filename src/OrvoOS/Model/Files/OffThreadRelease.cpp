#include "Model/Files/OffThreadRelease.h"

#include <QCoreApplication>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace OffThreadRelease {

namespace {

// Trimming walks every arena of the allocator under its lock, which stalls any thread allocating
// meanwhile (a listing): it waits until large values have stopped coming for this long.
constexpr int kQuietMs = 500;

QTimer &trimTimer()
{
    static QTimer *timer = [] {
        auto *t = new QTimer(QCoreApplication::instance());
        t->setSingleShot(true);
        t->setInterval(kQuietMs);
        QObject::connect(t, &QTimer::timeout, [] {
            QThreadPool::globalInstance()->start([] {
#ifdef __GLIBC__
                // Memory freed by a worker stays with that worker's arena otherwise, and a folder
                // of many files listed a few times would keep the program at its largest.
                ::malloc_trim(0);
#endif
            });
        });
        return t;
    }();
    return *timer;
}

} // namespace

void trimMemory()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(app, [] { trimTimer().start(); }, Qt::QueuedConnection);
}

} // namespace OffThreadRelease
