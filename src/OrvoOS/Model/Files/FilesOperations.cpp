// Changing single items where they are: new folder, rename, duplicate, alias, compress, and what
// every change shares. The disk work runs on the operation worker; what the user sees of it
// follows on the main thread.
#include "Model/Files/FileOperations.h"

#include "Core/Text/TextTrim.h"
#include "Model/Files/FileOperationQueue.h"
#include "Model/Files/FilePlaces.h"
#include "Model/Files/TrashIndex.h"
#include "Model/Tags/TagStore.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/AppPaths.h"
#include "Platform/HostFileSystem.h"
#include "Core/Localization/Localization.h"

#include <QPointer>

using namespace FilePlaces;

namespace {

// How many new-folder names one trip to the worker tries before asking for more.
constexpr qint64 kFolderNamesPerTry = 32;

// The new folder's name, or the error of making it; none when every name tried was taken.
struct NewFolder
{
    QUrl url;
    std::optional<QString> error;
    bool namesUsedUp = false;
};

struct Renamed
{
    bool refused = false;
    std::optional<QString> error;
};

struct Compressed
{
    HostArchive::Made made;
    // Given items that lay outside the archive's folder and were left out.
    qsizetype elsewhere = 0;
};

} // namespace

FileOperations::FileOperations(const Services &services, QObject *parent)
    : QObject(parent)
    , m_tags(services.tags)
    , m_confirm(services.confirm)
    , m_disk(services.disk)
    , m_pasteboard(services.pasteboard)
    , m_trashIndex(std::make_shared<TrashIndex>(services.disk, AppPaths::trashIndexPath(), [this](const QString &reason) {
        QMetaObject::invokeMethod(this, [this, reason] { Q_EMIT trashRecordNotSaved(reason); }, Qt::QueuedConnection);
    }))
    , m_operations(new FileOperationQueue(this))
{
    connect(m_operations, &FileOperationQueue::finished, this, &FileOperations::operationsFinished);
    connect(&m_tags, &TagStore::itemColorsChanged, this, &FileOperations::tagsChanged);
    connect(&m_tags, &TagStore::itemsNotRetagged, this, &FileOperations::reportFailures);
    createSandbox();
    refreshTrash();
}

FileOperations::~FileOperations()
{
    // The worker's follow-ups reach into the operations; they stop before any of it goes.
    delete m_operations;
}

void FileOperations::createSandbox()
{
    for (const QUrl &folder : {AppPaths::sandboxRoot(), AppPaths::desktop(), AppPaths::documents(), AppPaths::downloads(), AppPaths::music(), AppPaths::pictures(),
             AppPaths::movies(), AppPaths::trashFolder()})
        m_disk.makeFolders(folder.toLocalFile());
}

QList<QUrl> FileOperations::distinct(const QList<QUrl> &urls)
{
    QList<QUrl> result;
    result.reserve(urls.size());
    QSet<QUrl> seen;
    seen.reserve(urls.size());
    for (const QUrl &url : urls) {
        QUrl place = standardized(url);
        const qsizetype before = seen.size();
        seen.insert(place);
        if (seen.size() != before)
            result.append(std::move(place));
    }
    return result;
}

bool FileOperations::operationsPending() const
{
    return !m_operations->isIdle();
}

int FileOperations::pendingOperations() const
{
    return m_operations->pendingCount();
}

// Each failure replaces the dialog before it, so the user is left with the last.
void FileOperations::reportFailures(const QStringList &failures)
{
    for (const QString &failure : failures)
        m_confirm.inform(L(QStringLiteral("The operation can’t be completed")), failure);
}

void FileOperations::ask(const QString &title, const QString &message, const QString &confirm,
    const QString &icon, std::function<void(FileOperations &)> action, const QUuid &id)
{
    ConfirmRequest request;
    request.id = id;
    request.title = title;
    request.message = message;
    request.confirm = confirm;
    request.icon = icon;
    request.cancellable = true;
    QPointer<FileOperations> self(this);
    request.action = [self, action] {
        if (self)
            action(*self);
    };
    m_confirm.setRequest(std::move(request));
}

// Changes

void FileOperations::newFolder(const QUrl &folder)
{
    if (samePlace(folder, AppPaths::applications()))
        return;
    makeNewFolder(folder, 1);
}

// The names are made here, where the language lives, a batch at a time; the worker takes the
// first free one. Should a whole batch be taken, the next batch follows.
void FileOperations::makeNewFolder(const QUrl &folder, qint64 from)
{
    QStringList names;
    for (qint64 n = from; n < from + kFolderNamesPerTry; ++n) {
        names.append(n == 1 ? L(QStringLiteral("untitled folder"))
                            : LF(QStringLiteral("untitled folder %lld"), {n}));
    }
    m_operations->run([disk = &m_disk, folder, names] {
        NewFolder made;
        for (const QString &name : names) {
            const QUrl url = inFolder(folder, name);
            if (disk->exists(url.toLocalFile()))
                continue;
            made.url = url;
            made.error = disk->makeFolder(url.toLocalFile());
            return made;
        }
        made.namesUsedUp = true;
        return made;
    }, [this, folder, from](const NewFolder &made) {
        if (made.namesUsedUp) {
            makeNewFolder(folder, from + kFolderNamesPerTry);
        } else if (made.error) {
            // Said as what failed: the folder shown is still there.
            m_confirm.inform(LF(QStringLiteral("The folder “%@” can’t be created"), {made.url.fileName()}), *made.error);
        } else {
            Q_EMIT folderMade(made.url);
        }
    });
}

void FileOperations::rename(const FileItem &item, const QString &name)
{
    rename(item, name, {});
}

void FileOperations::rename(const FileItem &item, const QString &name, std::function<void(const QUrl &)> renamed)
{
    const QString newName = trimmedSpacesAndTabs(name);
    // A NUL would end the name the host is given, renaming the item to the part before it.
    if (newName.isEmpty() || newName == item.name || newName.contains(QLatin1Char('/'))
        || newName.contains(QChar(0)) || isProtected(item.url))
        return;
    const QUrl from = item.url;
    const QString path = from.toLocalFile();
    const QUrl to = inFolder(parentOf(from), HostFs::editedName(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1), newName));
    m_operations->run([disk = &m_disk, from, to] {
        if (isProtectedPlace(*disk, from))
            return Renamed{true, std::nullopt};
        return Renamed{false, disk->move(from.toLocalFile(), to.toLocalFile())};
    }, [this, to, oldName = item.name, done = std::move(renamed)](const Renamed &result) {
        if (result.refused)
            return;
        // A refused rename says so; the folder itself is still open.
        if (result.error) {
            m_confirm.inform(LF(QStringLiteral("“%@” can’t be renamed"), {oldName}), *result.error);
            return;
        }
        if (done)
            done(to);
        Q_EMIT selectionRequested({to}, QUrl());
        Q_EMIT changed();
    });
}

// Makes one new item for each distinct source that keep accepts, all on the worker; the new items
// become the selection.
void FileOperations::makeEach(const QList<QUrl> &urls, std::function<bool(const QUrl &)> keep,
    std::function<Made(HostFileSystem &, const QUrl &)> make)
{
    m_operations->run([disk = &m_disk, urls, keep, make] {
        Outcome outcome;
        for (const QUrl &source : distinct(urls)) {
            if (!keep(source))
                continue;
            const auto [target, error] = make(*disk, source);
            if (error)
                outcome.failures.append(*error);
            else
                outcome.placed.append(target);
        }
        return outcome;
    }, [this](const Outcome &outcome) {
        reportFailures(outcome.failures);
        Q_EMIT changed();
        Q_EMIT selectionRequested(outcome.placed, QUrl());
    });
}

void FileOperations::duplicate(const QList<QUrl> &urls)
{
    makeEach(urls, [](const QUrl &url) { return !isProtected(url) && !isInTrash(url); }, [](HostFileSystem &disk, const QUrl &source) {
        const QUrl target = copyName(disk, source);
        return Made{target, disk.copy(source.toLocalFile(), target.toLocalFile())};
    });
}

void FileOperations::makeAlias(const QList<QUrl> &urls)
{
    makeEach(urls, [](const QUrl &url) { return url.isLocalFile() && !isInTrash(url); }, [](HostFileSystem &disk, const QUrl &original) {
        const QUrl target = unique(disk, original.fileName() + QStringLiteral(" alias"), parentOf(original));
        return Made{target, disk.makeAlias(target.toLocalFile(), original.toLocalFile())};
    });
}

void FileOperations::compress(const QList<QUrl> &urls)
{
    m_operations->run([disk = &m_disk, urls]() -> std::optional<Compressed> {
        QList<QUrl> items;
        for (const QUrl &url : distinct(urls)) {
            if (!isProtected(url))
                items.append(url);
        }
        if (items.isEmpty())
            return std::nullopt;
        // The tool is given names in the first item's folder; an item elsewhere would name
        // whatever has its name there, so it is left out, and the user is told.
        const QUrl folder = parentOf(items.first());
        const qsizetype elsewhere = items.removeIf([&](const QUrl &item) { return parentOf(item) != folder; });
        const QString name = items.size() == 1 ? items.first().fileName() + QStringLiteral(".zip")
                                               : QStringLiteral("Archive.zip");
        QStringList members;
        for (const QUrl &item : items)
            members.append(item.fileName());
        return Compressed{disk->zip(folder.toLocalFile(), name, members), elsewhere};
    }, [this](const std::optional<Compressed> &made) {
        if (!made)
            return;
        Q_EMIT changed();
        if (made->made.failure) {
            m_confirm.inform(L(QStringLiteral("The items can’t be compressed")), *made->made.failure);
            return;
        }
        const QUrl archive = QUrl::fromLocalFile(made->made.path);
        Q_EMIT selectionRequested({archive}, QUrl());
        if (made->made.leftOut > 0) {
            m_confirm.inform(L(QStringLiteral("Some items weren’t compressed")),
                LF(QStringLiteral("“%@” holds only the items that could be read."), {HostFs::shownName(archive.fileName())}));
        } else if (made->elsewhere > 0) {
            m_confirm.inform(L(QStringLiteral("Some items weren’t compressed")),
                LF(QStringLiteral("“%@” holds only the items in “%@”. Items in other folders can be compressed in their own folder."),
                    {HostFs::shownName(archive.fileName()), displayName(parentOf(archive))}));
        }
    });
}

