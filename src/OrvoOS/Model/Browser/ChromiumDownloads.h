#pragma once

#include <ORVOChromium.h>

#include <QHash>
#include <QPointer>

#include <memory>
#include <optional>

class ChromiumRuntime;
class DownloadItem;
class DownloadsManager;
class HostFileSystem;

// The engine's download delegate. A download that follows the user's gesture becomes an item of
// the list at once; one a page starts on its own waits, held by the engine, while its tab asks the
// user, and becomes an item only when the user agrees (refused, it is cancelled and leaves
// nothing). Progress reports update the item; cancelling an item cancels its transfer at once.
class ChromiumDownloads final : public ORVOChromiumDownloadDelegate
{
public:
    // runtime: where held downloads resume and cancels go; null without an engine. disk: where a
    // file the user refused after all is removed.
    ChromiumDownloads(HostFileSystem &disk, DownloadsManager &manager, ChromiumRuntime *runtime);

    QUrl chromiumDownload(quint32 id, const QString &suggestedName, ORVOChromiumPage *page, bool userGesture) override;
    bool chromiumDownloadProgress(quint32 id, qint64 received, qint64 total, ORVOChromiumDownloadState state) override;

private:
    struct Held
    {
        QString suggestedName;
        QString partial;
        // A small file may be complete before the hold takes.
        bool complete = false;
        // An answer given before the engine had the download.
        std::optional<bool> early;
    };
    struct Running
    {
        QPointer<DownloadItem> item;
        QString partial;
    };

    void begin(quint32 id, const QString &suggestedName, const QString &partial);
    void answered(quint32 id, bool allowed);
    void resume(quint32 id);
    void cancel(quint32 id);

    HostFileSystem &m_disk;
    DownloadsManager &m_manager;
    ChromiumRuntime *m_runtime;
    QHash<quint32, Running> m_running;
    QHash<quint32, Held> m_held;
    // The download being asked about while its question is posted.
    std::optional<quint32> m_asking;
    // Answers that come after this delegate has gone find nothing.
    std::shared_ptr<ChromiumDownloads *> m_self = std::make_shared<ChromiumDownloads *>(this);
};
