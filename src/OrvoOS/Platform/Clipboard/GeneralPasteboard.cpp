#include "Platform/Clipboard/GeneralPasteboard.h"

#include "Core/WorkScheduler/WorkerResult.h"
#include "Platform/Clipboard/XClipboard.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

const QByteArray kUriList = "text/uri-list";

// Threads of the clipboard's own, owned by the application, since a read may wait seconds for an
// owner that never answers. Main thread.
QThreadPool &pool(QPointer<QThreadPool> &kept, int threads)
{
    if (!kept) {
        kept = new QThreadPool(QCoreApplication::instance());
        kept->setMaxThreadCount(threads);
    }
    return *kept;
}

// The history's readings and the looks at each offer.
QThreadPool &lookups()
{
    static QPointer<QThreadPool> kept;
    return pool(kept, 2);
}

// One thread, so pastes are answered in the order they were asked for.
QThreadPool &pastes()
{
    static QPointer<QThreadPool> kept;
    return pool(kept, 1);
}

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
    whenDone(QtConcurrent::run(&lookups(), &XClipboard::offered), this,
             [this, change = m_changeCount](const QList<QByteArray> &formats) {
                 // A newer owner is looked at on its own.
                 if (change == m_changeCount)
                     m_offersFiles = formats.contains(kUriList);
             });
}

void HostPasteboard::read(const PasteboardLimits &limits, QObject *context, Reply reply)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!XClipboard::heldElsewhere(*clipboard)) {
        const QMimeData *data = clipboard->mimeData();
        reply(data ? PasteboardReading::read(*data, limits) : PasteboardContent());
        return;
    }
    whenDone(QtConcurrent::run(&lookups(), &XClipboard::read, limits), context, std::move(reply));
}

void HostPasteboard::readText(const PasteboardLimits &limits, QObject *context, TextReply reply)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!XClipboard::heldElsewhere(*clipboard)) {
        const QMimeData *data = clipboard->mimeData();
        reply(data && data->hasText() ? data->text() : QString());
        return;
    }
    whenDone(QtConcurrent::run(&pastes(), [limits] { return XClipboard::readText(limits, false).plain; }), context,
             std::move(reply));
}

void HostPasteboard::write(const PasteboardContent &content)
{
    QGuiApplication::clipboard()->setMimeData(PasteboardReading::mimeData(content));
}

#include "moc_GeneralPasteboard.cpp"
