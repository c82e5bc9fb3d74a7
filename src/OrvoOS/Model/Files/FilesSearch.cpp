// The name search behind the search field: after a short quiet time, a walk of the private disk
// (or of the shown folder's tree on the host disk) for items whose shown name holds the text. The
// walk runs on a lane of its own and stops as soon as the text changes or the model goes.
#include "Model/Files/FilesModel.h"

#include "Core/WorkScheduler/WorkerResult.h"
#include "Model/Files/FilePlaces.h"
#include "Model/Files/WorkerLanes.h"
#include "Platform/AppPaths.h"
#include "Platform/HostFs.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {

// Typing within this time of the last key cancels the search before it walks.
constexpr qint64 kQuietMs = 150;

} // namespace

void FilesModel::runSearch()
{
    m_searchTask.cancel();
    if (m_searchStop)
        *m_searchStop = true;
    m_searchStop.reset();
    const quint64 generation = ++m_searchGeneration;
    const QString query = normalizedQuery(m_search);
    if (query.isEmpty() || FilePlaces::samePlace(m_current, AppPaths::applications())) {
        setSearchResults(std::nullopt);
        return;
    }
    // Anywhere on the private disk (its Trash and tag views too) the whole disk is searched, less
    // its Trash; on the host disk, the shown folder's tree.
    const QString root = AppPaths::sandboxRoot().toLocalFile();
    const QString scope = HostFs::contains(root, m_current.toLocalFile()) ? root : m_current.toLocalFile();
    const QString trash = AppPaths::trashFolder().toLocalFile();
    auto stop = std::make_shared<std::atomic_bool>(false);
    m_searchStop = stop;
    m_searchTask = m_clock.after(kQuietMs, this, [this, scope, trash, query, generation, stop] {
        const Searcher searcher = m_searcher;
        whenDone(m_work.track(QtConcurrent::run(&WorkerLanes::search(), [searcher, scope, trash, query, stop] {
            return searcher(scope, trash, query, [stop] {
                return stop->load(std::memory_order_relaxed) || WorkerLanes::quitting().load(std::memory_order_relaxed);
            });
        })), this, [this, query, generation](const QList<FileItem> &found) {
            if (generation == m_searchGeneration && normalizedQuery(m_search) == query)
                setSearchResults(found);
        });
    });
}
