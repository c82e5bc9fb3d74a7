// The private disk's Trash: throwing items away (host items go to the host's own Trash), asking
// first where that is wise, deleting for good, emptying and putting back. Each item directly in the
// Trash keeps its former path in the put-back record for as long as it lies there; the record is
// saved after each change. However many items are given, the work over them runs on the operation
// worker; the main thread only asks and shows the outcome.
#include "Model/Files/FileOperations.h"

#include "Model/Files/FileOperationQueue.h"
#include "Model/Files/FilePlaces.h"
#include "Model/Files/OffThreadRelease.h"
#include "Model/Files/TrashIndex.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/AppPaths.h"
#include "Platform/HostFileSystem.h"
#include "Core/Localization/Localization.h"
#include "Core/Properties/AssignChanged.h"

#include <cerrno>

using namespace FilePlaces;

namespace {

constexpr double kSoundVolume = 0.6;
const QString kYouCantUndo = QStringLiteral("You can't undo this action.");

// The keys name the host as the Mac; the English table words them for this system's host.
QString hostTrashMessage(qsizetype count)
{
    return L(count == 1
            ? QStringLiteral("It's on your Mac and will go to your Mac's Trash. You can put it back from there.")
            : QStringLiteral("They're on your Mac and will go to your Mac's Trash. You can put them back from there."));
}

// The important folder the item lies somewhere below; none for anything else.
std::optional<QUrl> importantFolderHolding(const QUrl &url)
{
    const QString path = url.toLocalFile();
    for (const QUrl &folder : importantFolders()) {
        if (path != folder.toLocalFile() && HostFs::contains(folder.toLocalFile(), path))
            return folder;
    }
    return std::nullopt;
}

// The given places as the selection may hold them, written as given and standardised, so that
// the main thread deselects them with one lookup per selected item.
QSet<QUrl> placesOf(const QList<QUrl> &urls, const QList<QUrl> &standardized)
{
    QSet<QUrl> places(urls.begin(), urls.end());
    places.unite(QSet<QUrl>(standardized.begin(), standardized.end()));
    return places;
}

// What a change of the Trash hands back to the main thread. The given places go back to a worker
// to be freed once the selection has been checked against them.
struct TrashOutcome
{
    std::shared_ptr<QSet<QUrl>> given = std::make_shared<QSet<QUrl>>();
    QStringList failures;
    int trashCount = 0;
};

// What a question about the Trash needs, worked out on the worker.
struct TrashQuestion
{
    QList<QUrl> inTrash;
    QList<QUrl> candidates;
    bool asks = false;
    // The important folder that holds the first candidate lying in one: the question names it.
    std::optional<QUrl> importantFolder;
};

QString realPath(const HostFileSystem &disk, const QString &path, std::optional<QString> &error)
{
    QString failure;
    const auto resolved = disk.realPath(path, &failure);
    if (!resolved)
        error = failure;
    return resolved.value_or(QString());
}

// A folder as the disk has it now: its deepest existing part with every link resolved, the
// missing parts below it as written. An error when that part is not a folder or can't be read.
QString resolvedFolder(const HostFileSystem &disk, const QString &folder, std::optional<QString> &error)
{
    QString existing = HostFs::standardized(folder);
    QStringList missing;
    while (existing != QLatin1String("/") && !disk.exists(existing)) {
        missing.prepend(existing.mid(existing.lastIndexOf(QLatin1Char('/')) + 1));
        existing = HostFs::parentPath(existing);
    }
    QString resolved = realPath(disk, existing, error);
    if (error)
        return {};
    if (!disk.isFolder(resolved, true)) {
        error = qt_error_string(ENOTDIR);
        return {};
    }
    for (const QString &part : missing)
        resolved = resolved == QLatin1String("/") ? QString(resolved + part) : QString(resolved + QLatin1Char('/') + part);
    return resolved;
}

// Where a Trash item goes back to: its recorded place when that still lies on the private disk
// once every link on the way is resolved, else Documents under its name in the Trash. The
// folders on the way are made.
QString putBackPlace(HostFileSystem &disk, const QString &name, const std::optional<QString> &origin,
    std::optional<QString> &error)
{
    const QString root = realPath(disk, AppPaths::sandboxRoot().toLocalFile(), error);
    if (error)
        return {};
    if (origin && origin->startsWith(QLatin1Char('/'))) {
        const QString original = HostFs::standardized(*origin);
        const QString parent = resolvedFolder(disk, HostFs::parentPath(original), error);
        if (error)
            return {};
        if (original != QLatin1String("/") && HostFs::contains(root, parent)) {
            error = disk.makeFolders(parent);
            return parent + QLatin1Char('/') + original.mid(original.lastIndexOf(QLatin1Char('/')) + 1);
        }
    }
    const QString documents = resolvedFolder(disk, AppPaths::documents().toLocalFile(), error);
    if (error)
        return {};
    if (!HostFs::contains(root, documents)) {
        error = qt_error_string(EXDEV);
        return {};
    }
    error = disk.makeFolders(documents);
    return documents + QLatin1Char('/') + name;
}

} // namespace

QHash<QString, QString> FileOperations::trashOrigins() const
{
    return m_trashIndex->origins();
}

int FileOperations::readTrash(const HostFileSystem &disk, TrashIndex &index)
{
    const auto names = disk.names(AppPaths::trashFolder().toLocalFile());
    if (!names)
        return 0;
    // A record outlives its item only when the item went behind the system's back (an emptying
    // cut short, another program); a later namesake would then be led to the wrong place.
    if (index.keepOnly(QSet<QString>(names->begin(), names->end())))
        index.save();
    return int(names->size());
}

void FileOperations::setTrashCount(int count)
{
    if (assignChanged(m_trashCount, count))
        Q_EMIT trashCountChanged();
}

void FileOperations::refreshTrash()
{
    m_operations->run([disk = &m_disk, index = m_trashIndex] { return readTrash(*disk, *index); }, [this](int count) { setTrashCount(count); });
}

void FileOperations::trash(const QList<QUrl> &urls)
{
    m_operations->run([disk = &m_disk, urls, index = m_trashIndex] {
        TrashOutcome outcome;
        const QList<QUrl> items = distinct(urls);
        *outcome.given = placesOf(urls, items);
        for (const QUrl &item : items) {
            if (isProtected(item))
                continue;
            const QString path = item.toLocalFile();
            if (!isOnPrivateDisk(item)) {
                // The host's Trash says no more than that it refused (its folder may be a link).
                if (!disk->trash(path))
                    outcome.failures.append(LF(QStringLiteral("“%@” can’t be moved to the Trash."), {HostFs::shownName(item.fileName())}));
                continue;
            }
            if (isInTrash(item))
                continue;
            const QUrl target = unique(*disk, item.fileName(), AppPaths::trashFolder());
            if (const auto error = disk->move(path, target.toLocalFile()))
                outcome.failures.append(LF(QStringLiteral("“%@” can’t be moved to the Trash. %@"), {HostFs::shownName(item.fileName()), *error}));
            else
                index->set(target.fileName(), path);
        }
        index->save();
        outcome.trashCount = readTrash(*disk, *index);
        return outcome;
    }, [this](const TrashOutcome &outcome) {
        Q_EMIT itemsGone(*outcome.given);
        OffThreadRelease::release(std::move(*outcome.given));
        if (outcome.failures.isEmpty())
            Q_EMIT soundRequested(QStringLiteral("trash.m4a"), kSoundVolume);
        reportFailures(outcome.failures);
        Q_EMIT changed();
        setTrashCount(outcome.trashCount);
    });
}

void FileOperations::requestTrash(const QList<QUrl> &urls)
{
    // Which items exist, and where, is read on the worker; the question follows here.
    m_operations->run([disk = &m_disk, urls] {
        TrashQuestion question;
        const QList<QUrl> given = distinct(urls);
        for (const QUrl &url : given) {
            if (isInTrash(url))
                question.inTrash.append(url);
        }
        if (!question.inTrash.isEmpty())
            return question;
        for (const QUrl &url : given) {
            if (isProtected(url) || !disk->exists(url.toLocalFile()))
                continue;
            question.candidates.append(url);
            const std::optional<QUrl> holder = importantFolderHolding(url);
            if (!question.importantFolder)
                question.importantFolder = holder;
            question.asks = question.asks || !isOnPrivateDisk(url) || holder;
        }
        return question;
    }, [this](const TrashQuestion &question) {
        if (!question.inTrash.isEmpty()) {
            requestDelete(question.inTrash);
            return;
        }
        const QList<QUrl> &candidates = question.candidates;
        if (candidates.isEmpty())
            return;
        if (!question.asks) {
            trash(candidates);
            return;
        }
        const qsizetype count = candidates.size();
        const QUrl first = candidates.first();
        const QString title = count == 1 ? LF(QStringLiteral("Move “%@” to the Trash?"), {HostFs::shownName(first.fileName())})
                                         : LF(QStringLiteral("Move %lld items to the Trash?"), {qint64(count)});
        QString message;
        if (isOnPrivateDisk(first)) {
            const QUrl holder = question.importantFolder.value_or(QUrl::fromLocalFile(HostFs::parentPath(first.toLocalFile())));
            const QString folder = L(displayName(holder));
            message = count == 1
                ? LF(QStringLiteral("It's in %@, one of OrvoOS's important folders. You can put it back later."), {folder})
                : LF(QStringLiteral("They're in %@, one of OrvoOS's important folders. You can put them back later."), {folder});
        } else {
            message = hostTrashMessage(count);
        }
        ask(title, message, L(QStringLiteral("Move to Trash")), QStringLiteral("trash"),
            [candidates](FileOperations &model) { model.trash(candidates); });
    });
}

void FileOperations::requestDelete(const QList<QUrl> &urls)
{
    m_operations->run([urls] {
        QList<QUrl> inTrash;
        for (const QUrl &url : distinct(urls)) {
            if (isInTrash(url))
                inTrash.append(url);
        }
        return inTrash;
    }, [this](const QList<QUrl> &inTrash) {
        if (inTrash.isEmpty())
            return;
        const qsizetype count = inTrash.size();
        const QString title = count == 1
            ? LF(QStringLiteral("Delete “%@” immediately?"), {HostFs::shownName(inTrash.first().fileName())})
            : LF(QStringLiteral("Delete %lld items immediately?"), {qint64(count)});
        ask(title, L(kYouCantUndo), L(QStringLiteral("Delete")), QStringLiteral("trash.slash"),
            [inTrash](FileOperations &model) { model.deleteFromTrash(std::make_shared<QList<QUrl>>(inTrash)); });
    });
}

void FileOperations::deleteFromTrash(std::shared_ptr<const QList<QUrl>> urls, std::function<void()> then)
{
    // The list is read on the worker: it may be one that work queued before this fills there.
    m_operations->run([disk = &m_disk, urls, index = m_trashIndex] {
        TrashOutcome outcome;
        const QList<QUrl> items = distinct(*urls);
        *outcome.given = placesOf(*urls, items);
        for (const QUrl &item : items) {
            if (!isInTrash(item))
                continue;
            const QString path = item.toLocalFile();
            const auto error = disk->remove(path);
            if (error && disk->exists(path))
                outcome.failures.append(LF(QStringLiteral("“%@” can’t be deleted. %@"), {HostFs::shownName(item.fileName()), *error}));
        }
        outcome.trashCount = readTrash(*disk, *index);
        return outcome;
    }, [this, then](const TrashOutcome &outcome) {
        const bool deleted = !outcome.given->isEmpty() && outcome.failures.isEmpty();
        Q_EMIT itemsGone(*outcome.given);
        OffThreadRelease::release(std::move(*outcome.given));
        reportFailures(outcome.failures);
        Q_EMIT changed();
        setTrashCount(outcome.trashCount);
        if (then && deleted)
            then();
    });
}

void FileOperations::requestEmptyTrash()
{
    // The items deleted are those this listing finds, hidden ones too: nothing trashed after it
    // was asked. It fills the list on the worker, ahead of the deletion a confirmation queues.
    auto contents = std::make_shared<QList<QUrl>>();
    const QUuid question = QUuid::createUuid();
    // With a count known the question comes at once, however long the Trash's disk takes to list
    // it, and can be cancelled meanwhile; the listing then corrects its count, or withdraws it
    // from a Trash found empty.
    const int asked = m_trashCount;
    m_operations->run([disk = &m_disk, contents] {
        const QString trash = AppPaths::trashFolder().toLocalFile();
        for (const QString &name : disk->names(trash).value_or(QStringList()))
            contents->append(QUrl::fromLocalFile(trash + QLatin1Char('/') + name));
        return int(contents->size());
    }, [this, question, asked, contents](int count) {
        setTrashCount(count);
        const bool pending = m_confirm.request() && m_confirm.request()->id == question;
        if (asked > 0 && !pending)
            return;
        if (count <= 0) {
            if (pending)
                m_confirm.setRequest(std::nullopt);
            return;
        }
        if (count != asked)
            askToEmptyTrash(question, count, contents);
    });
    if (asked > 0)
        askToEmptyTrash(question, asked, contents);
}

void FileOperations::askToEmptyTrash(const QUuid &id, int count, std::shared_ptr<const QList<QUrl>> contents)
{
    const QString title = count == 1 ? L(QStringLiteral("Permanently erase the item in the Trash?"))
                                     : LF(QStringLiteral("Permanently erase the %lld items in the Trash?"), {qint64(count)});
    ask(title, L(kYouCantUndo), L(QStringLiteral("Empty Trash")), QStringLiteral("trash"), [contents](FileOperations &model) {
        model.deleteFromTrash(contents, [&model] {
            Q_EMIT model.soundRequested(QStringLiteral("empty-trash.m4a"), kSoundVolume);
        });
    }, id);
}

void FileOperations::putBack(const QList<QUrl> &urls)
{
    m_operations->run([disk = &m_disk, urls, index = m_trashIndex] {
        TrashOutcome outcome;
        for (const QUrl &item : distinct(urls)) {
            // An item inside a trashed folder has no way back of its own; a record of its name is
            // another item's.
            if (!isDirectlyInTrash(item))
                continue;
            const QString name = item.fileName();
            std::optional<QString> error;
            QString destination = putBackPlace(*disk, name, index->origin(name), error);
            if (!error) {
                if (disk->exists(destination)) {
                    destination = unique(*disk, destination.mid(destination.lastIndexOf(QLatin1Char('/')) + 1),
                        QUrl::fromLocalFile(HostFs::parentPath(destination))).toLocalFile();
                }
                error = disk->move(item.toLocalFile(), destination);
            }
            if (error)
                outcome.failures.append(LF(QStringLiteral("“%@” can’t be put back. %@"), {HostFs::shownName(name), *error}));
        }
        outcome.trashCount = readTrash(*disk, *index);
        return outcome;
    }, [this](const TrashOutcome &outcome) {
        Q_EMIT selectionRequested({}, QUrl());
        reportFailures(outcome.failures);
        Q_EMIT changed();
        setTrashCount(outcome.trashCount);
    });
}
