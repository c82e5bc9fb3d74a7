/*
 * Follows each engine download by its id through two tables. A download the user started goes
 * straight to m_running with an item in the manager. Any other waits in m_held while its page's
 * engine asks the user; answered() then moves it to m_running or drops it. Progress reports look
 * in m_held first, then in m_running, and end the entry when the download completes or breaks off.
 * Callbacks hold a weak pointer to m_self, as they may run after this object is gone.
 */
#include "Model/Browser/ChromiumDownloads.h"

#include "CChromium/ChromiumBridge.h"
#include "CChromium/ChromiumRuntime.h"
#include "Core/Localization/Localization.h"
#include "Model/Browser/ChromiumEngine.h"
#include "Model/Browser/DownloadsManager.h"
#include "Platform/HostFileSystem.h"

#include <QCoreApplication>

namespace {
const QString kDownloadFailed = QStringLiteral("Download failed");
const QString kDiskFull = QStringLiteral("The disk is full");
}

ChromiumDownloads::ChromiumDownloads(HostFileSystem &disk, DownloadsManager &manager, ChromiumRuntime *runtime)
    : m_disk(disk)
    , m_manager(manager)
    , m_runtime(runtime)
{
}

QUrl ChromiumDownloads::chromiumDownload(quint32 id, const QString &suggestedName, ORVOChromiumPage *page,
                                         bool userGesture)
{
    const std::optional<QString> partial = m_manager.partialPath();
    // Without a place for the partial file, an item is begun and failed at once, so the manager
    // still has an entry for the failure.
    if (!partial) {
        m_manager.fail(m_manager.begin(suggestedName, {}), L(kDownloadFailed));
        return {};
    }
    if (userGesture) {
        begin(id, suggestedName, *partial);
        return QUrl::fromLocalFile(*partial);
    }
    ChromiumBridge *bridge = m_runtime ? m_runtime->bridge() : nullptr;
    ChromiumEngine *engine = ChromiumEngine::ofPage(bridge ? bridge->pageShowing(page) : page);
    if (!engine)
        return {};
    // Held before asking, because the answer may arrive inside askToDownload. While m_asking names
    // this id, answered() just notes the answer in early, and the code below acts on it after the
    // call returns.
    m_held.insert(id, {suggestedName, *partial, false, std::nullopt});
    m_asking = id;
    engine->askToDownload(DownloadsManager::safeName(suggestedName), [self = std::weak_ptr<ChromiumDownloads *>(m_self), id](bool allowed) {
        if (const auto alive = self.lock())
            (*alive)->answered(id, allowed);
    });
    m_asking.reset();
    // No value means the question is still open: the path is returned, and answered() settles the
    // download later.
    const std::optional<bool> early = m_held.value(id).early;
    if (early == false) {
        m_held.remove(id);
        return {};
    }
    if (early == true) {
        // Agreed before the engine even had it: it goes on once the engine holds it.
        m_held[id].early.reset();
        // When this runs, m_asking has been reset, so answered() takes its normal way through
        // begin() and resume(). The application is the context object, so the weak pointer guards
        // against this object having gone.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self = std::weak_ptr<ChromiumDownloads *>(m_self), id] {
            if (const auto alive = self.lock())
                (*alive)->answered(id, true);
        }, Qt::QueuedConnection);
    }
    return QUrl::fromLocalFile(*partial);
}

void ChromiumDownloads::begin(quint32 id, const QString &suggestedName, const QString &partial)
{
    DownloadItem *item = m_manager.begin(suggestedName, [self = std::weak_ptr<ChromiumDownloads *>(m_self), id] {
        if (const auto alive = self.lock())
            (*alive)->cancel(id);
    });
    // Placed and entered in m_running together, so the next progress report finds the item and its
    // partial path.
    m_manager.place(item, suggestedName, partial);
    m_running.insert(id, {item, partial});
}

void ChromiumDownloads::answered(quint32 id, bool allowed)
{
    if (m_asking == id) {
        m_held[id].early = allowed;
        return;
    }
    // A download that was interrupted while held has already been forgotten, so a late answer has
    // no effect.
    if (!m_held.contains(id))
        return;
    const Held held = m_held.take(id);
    if (!allowed) {
        // A complete file has nothing left to cancel and is deleted here; an unfinished one is
        // cancelled in the engine.
        if (held.complete)
            m_disk.remove(held.partial);
        else
            cancel(id);
        return;
    }
    begin(id, held.suggestedName, held.partial);
    if (!held.complete) {
        resume(id);
        return;
    }
    // The completion report came while the download was held and was merely noted, so the item is
    // finished here instead of waiting for another report.
    DownloadItem *item = m_running.take(id).item;
    m_manager.finish(item);
}

void ChromiumDownloads::resume(quint32 id)
{
    if (m_runtime && m_runtime->engine())
        m_runtime->engine()->resumeDownload(id);
}

void ChromiumDownloads::cancel(quint32 id)
{
    if (m_runtime && m_runtime->engine())
        m_runtime->engine()->cancelDownload(id);
}

// Returns true in two cases: the item no longer exists, or it was cancelled while the download is
// still going. Ids in neither table return false.
bool ChromiumDownloads::chromiumDownloadProgress(quint32 id, qint64 received, qint64 total,
                                                 ORVOChromiumDownloadState state)
{
    const bool complete = state == ORVOChromiumDownloadState::complete;
    const bool interrupted = state == ORVOChromiumDownloadState::interrupted || state == ORVOChromiumDownloadState::diskFull;
    if (const auto held = m_held.find(id); held != m_held.end()) {
        // Still asked about: a complete file waits for the answer; a failed one is forgotten.
        if (complete)
            held->complete = true;
        else if (interrupted)
            m_held.erase(held);
        return false;
    }
    const auto found = m_running.constFind(id);
    if (found == m_running.cend())
        return false;
    // A copy, because the entry is removed from the hash below while its item and path are still
    // needed.
    const Running running = *found;
    DownloadItem *item = running.item;
    if (!item) {
        m_running.remove(id);
        return true;
    }
    // The entry goes at the first report after the cancellation, so later reports for this id are
    // ignored.
    if (item->state() == DownloadItem::State::cancelled) {
        m_running.remove(id);
        // Finished after all: the user still asked for no file.
        if (complete)
            m_disk.remove(running.partial);
        return !complete && !interrupted;
    }
    // A total below 1 gives progress 0 and avoids dividing by zero; 50 of 200 bytes gives 0.25.
    item->setProgress(total < 1 ? 0.0 : double(received) / double(total));
    item->setReceivedBytes(received);
    item->setTotalBytes(total);
    if (complete) {
        m_running.remove(id);
        m_manager.finish(item);
    } else if (interrupted) {
        m_running.remove(id);
        m_manager.fail(item, state == ORVOChromiumDownloadState::diskFull ? L(kDiskFull) : L(kDownloadFailed));
    }
    return false;
}
