// The name search behind the search field: after a short quiet time, a walk of the private disk
// (or of the shown folder's tree on the host disk) for items whose shown name holds the text. The
// walk runs on a lane of its own and stops as soon as the text changes or the model goes.
#include "Model/Files/FilesModel.h"

#include "Core/WorkScheduler/WorkerResult.h"
#include "Model/Files/FileSorting.h"
#include "Model/Files/WorkerLanes.h"
#include "Platform/AppPaths.h"
#include "Platform/FolderTree.h"
#include "Platform/HostFs.h"

#include <QtConcurrent/QtConcurrentRun>


namespace {

// Typing within this time of the last key cancels the search before it walks.
constexpr qint64 kQuietMs = 150;
constexpr qsizetype kMaxResults = 500;

// The kernel's views of processes, devices and drivers: endless to walk, nothing a user made.
bool isKernelView(const QString &path)
{
    for (const QLatin1String view : {QLatin1String("/proc"), QLatin1String("/sys"), QLatin1String("/dev")}) {
        if (HostFs::contains(view, path))
            return true;
    }
    return false;
}


} // namespace

QList<FileItem> FilesModel::findByName(const QString &scope, const QString &excluded, const QString &query,
    const std::function<bool()> &stopped)
{
    QList<FileItem> found;
    if (isKernelView(scope))
        return found;
    bool ended = false;
    const auto visit = [&](const FolderTree::Visit &entry) {
        if (stopped()) {
            ended = true;
            return false;
        }
        if (entry.name.toLower().contains(query)) {
            if (const auto item = FilesModel::item(QUrl::fromLocalFile(entry.path)))
                found.append(*item);
        }
        ended = found.size() >= kMaxResults;
        return !ended;
    };
    // A walk leaves out a single sub-tree; the kernel's views lie right below the root, so there
    // its entries are visited here and each of the others walked on its own.
    if (HostFs::standardized(scope) == QLatin1String("/")) {
        for (const QString &name : HostFs::names(scope).value_or(QStringList())) {
            const QString path = QLatin1Char('/') + name;
            if (name.startsWith(QLatin1Char('.')) || (!excluded.isEmpty() && HostFs::contains(excluded, path)))
                continue;
            FolderTree::Visit top;
            top.path = path;
            top.name = name;
            top.isDirectory = HostFs::isFolder(top.path, false);
            if (!visit(top))
                break;
            if (top.isDirectory && !isKernelView(top.path)) {
                FolderTree::walk(top.path, HostFs::contains(top.path, excluded) ? excluded : QString(), visit);
                if (ended)
                    break;
            }
        }
    } else {
        FolderTree::walk(scope, HostFs::contains(scope, excluded) ? excluded : QString(), visit);
    }
    if (stopped())
        return {};
    return sortedByName(std::move(found), [](const FileItem &i) { return i.name; });
}

void FilesModel::runSearch()
{
    m_searchTask.cancel();
    if (m_searchStop)
        *m_searchStop = true;
    m_searchStop.reset();
    const quint64 generation = ++m_searchGeneration;
    const QString query = normalizedQuery(m_search);
    if (query.isEmpty() || samePlace(m_current, AppPaths::applications())) {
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
        whenDone(QtConcurrent::run(&WorkerLanes::search(), [searcher, scope, trash, query, stop] {
            return searcher(scope, trash, query, [stop] {
                return stop->load(std::memory_order_relaxed) || WorkerLanes::quitting().load(std::memory_order_relaxed);
            });
        }), this, [this, query, generation](const QList<FileItem> &found) {
            if (generation == m_searchGeneration && normalizedQuery(m_search) == query)
                setSearchResults(found);
        });
    });
}
