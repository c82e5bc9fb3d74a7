#include "Platform/Clipboard/GeneralPasteboard.h"

#include "Platform/Clipboard/XClipboard.h"

#include <QClipboard>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QMimeData>
#include <QtConcurrent/QtConcurrentRun>

HostPasteboard::HostPasteboard(QObject *parent)
    : GeneralPasteboard(parent)
{
    // The clipboard tells of every new owner, this process or another client.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        ++m_changeCount;
        Q_EMIT changed();
    });
}

void HostPasteboard::read(const PasteboardLimits &limits, QObject *context, Reply reply)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Qt fetches another client's copy whole, on this thread, before any limit could apply: only
    // this process's own copy, already in memory, is read through it. Without X the platform's
    // clipboard is the only way in.
    if (clipboard->ownsClipboard() || QGuiApplication::platformName() != QLatin1String("xcb")) {
        const QMimeData *data = clipboard->mimeData();
        reply(data ? PasteboardReading::read(*data, limits) : PasteboardContent());
        return;
    }
    auto *watcher = new QFutureWatcher<PasteboardContent>(context);
    connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, reply = std::move(reply)] {
        watcher->deleteLater();
        reply(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(&XClipboard::read, limits));
}

void HostPasteboard::write(const PasteboardContent &content)
{
    QGuiApplication::clipboard()->setMimeData(PasteboardReading::mimeData(content));
}

#include "moc_GeneralPasteboard.cpp"
