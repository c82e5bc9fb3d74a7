#include "Platform/Clipboard/GeneralPasteboard.h"

#include "Platform/Clipboard/XClipboard.h"

#include <QClipboard>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QMimeData>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

const QByteArray kUriList = "text/uri-list";

} // namespace

HostPasteboard::HostPasteboard(QObject *parent)
    : GeneralPasteboard(parent)
{
    // The clipboard tells of every new owner, this process or another client.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        ++m_changeCount;
        lookAtOffer();
        Q_EMIT changed();
    });
    lookAtOffer();
}

void HostPasteboard::lookAtOffer()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!XClipboard::heldElsewhere(*clipboard)) {
        const QMimeData *data = clipboard->mimeData();
        const QList<QUrl> urls = data && data->hasUrls() ? data->urls() : QList<QUrl>();
        m_offersFiles = std::any_of(urls.cbegin(), urls.cend(), [](const QUrl &url) { return url.isLocalFile(); });
        return;
    }
    m_offersFiles = false;
    auto *watcher = new QFutureWatcher<QList<QByteArray>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, change = m_changeCount] {
        watcher->deleteLater();
        // A newer owner is looked at on its own.
        if (change == m_changeCount)
            m_offersFiles = watcher->result().contains(kUriList);
    });
    watcher->setFuture(QtConcurrent::run(&XClipboard::offered));
}

void HostPasteboard::read(const PasteboardLimits &limits, QObject *context, Reply reply)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!XClipboard::heldElsewhere(*clipboard)) {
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
