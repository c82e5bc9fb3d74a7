#pragma once

#include <ORVOChromium.h>

#include <QHash>
#include <QPointer>

class DownloadItem;
class DownloadsManager;

// The engine's download delegate: each download the engine offers becomes an item of the list,
// written to a file of its own; progress reports update the item, and the answer to the next
// report cancels a download the user cancelled.
class ChromiumDownloads final : public ORVOChromiumDownloadDelegate
{
public:
    explicit ChromiumDownloads(DownloadsManager &manager);

    QUrl chromiumDownload(quint32 id, const QString &suggestedName) override;
    bool chromiumDownloadProgress(quint32 id, qint64 received, qint64 total, bool complete, bool interrupted) override;

private:
    DownloadsManager &m_manager;
    QHash<quint32, QPointer<DownloadItem>> m_items;
};
