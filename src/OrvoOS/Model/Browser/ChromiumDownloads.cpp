#include "Model/Browser/ChromiumDownloads.h"

#include "Model/Browser/DownloadsManager.h"

#include <QFile>

namespace {
const QString kDownloadFailed = QStringLiteral("Download failed");
}

ChromiumDownloads::ChromiumDownloads(DownloadsManager &manager) : m_manager(manager) {}

QUrl ChromiumDownloads::chromiumDownload(quint32 id, const QString &suggestedName)
{
    // The engine is stopped through the answer to its next report instead.
    DownloadItem *item = m_manager.begin(suggestedName, {});
    const auto destination = m_manager.destination(item, suggestedName);
    if (!destination) {
        m_manager.fail(item, kDownloadFailed);
        return {};
    }
    m_items.insert(id, item);
    return *destination;
}

bool ChromiumDownloads::chromiumDownloadProgress(quint32 id, qint64 received, qint64 total, bool complete,
                                                 bool interrupted)
{
    const auto found = m_items.constFind(id);
    if (found == m_items.cend())
        return false;
    DownloadItem *item = found->data();
    if (!item) {
        m_items.remove(id);
        return true;
    }
    if (item->state() == DownloadItem::State::cancelled) {
        m_items.remove(id);
        // Finished after all: the user still asked for no file.
        if (complete && item->destination().isLocalFile())
            QFile::remove(item->destination().toLocalFile());
        return !complete && !interrupted;
    }
    item->setProgress(total < 1 ? 0.0 : double(received) / double(total));
    item->setReceivedBytes(received);
    item->setTotalBytes(total);
    if (complete) {
        m_items.remove(id);
        m_manager.finish(item);
    } else if (interrupted) {
        m_items.remove(id);
        m_manager.fail(item, kDownloadFailed);
    }
    return false;
}
