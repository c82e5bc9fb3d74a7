#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <type_traits>

// Hands a worker's result to fn on context's thread, always through the event loop, so a result
// never lands in the middle of the call that started the work. Nothing runs once context is gone.
template <typename T, typename Fn>
void whenDone(QFuture<T> future, QObject *context, Fn fn)
{
    auto *watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcher<T>::finished, context, [watcher, fn = std::move(fn)] {
        if constexpr (std::is_void_v<T>)
            fn();
        else
            fn(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(std::move(future));
}
