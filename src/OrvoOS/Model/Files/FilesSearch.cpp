// The name search behind the search field: after a short quiet time, a walk of the private disk
// (or of the shown folder's tree on the host disk) for items whose shown name holds the text.
#include "Model/Files/FilesModel.h"

#include "Core/WorkScheduler/WorkerResult.h"
#include "Model/Files/FileSorting.h"
#include "Platform/AppPaths.h"
#include "Platform/FolderTree.h"
#include "Platform/HostFs.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {

// Typing within this time of the last key cancels the search before it walks.
constexpr qint64 kQuietMs = 150;
constexpr qsizetype kMaxResults = 500;

QList<FileItem> findByName(const QString &scope, const QString &trash, const QString &query)
{
    QList<FileItem> found;
    FolderTree::walk(scope, trash, [&](const FolderTree::Visit &entry) {
        if (HostFs::displayName(entry.path).toLower().contains(query)) {
            if (const auto item = FilesModel::item(QUrl::fromLocalFile(entry.path)))
                found.append(*item);
        }
        return found.size() < kMaxResults;
    });
    return sortedByName(std::move(found), [](const FileItem &i) { return i.name; });
}

} // namespace

void FilesModel::runSearch()
{
    m_searchTask.cancel();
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
    m_searchTask = m_clock.after(kQuietMs, this, [this, scope, trash, query, generation] {
        whenDone(QtConcurrent::run([scope, trash, query] { return findByName(scope, trash, query); }), this,
            [this, query, generation](const QList<FileItem> &found) {
                if (generation == m_searchGeneration && normalizedQuery(m_search) == query)
                    setSearchResults(found);
            });
    });
}
