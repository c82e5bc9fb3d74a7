// The private disk's Trash: throwing items away (host items go to the host's own Trash), asking
// first where that is wise, deleting for good, emptying and putting back. Every item's former path
// is kept in the put-back record, saved after each change.
#include "Model/Files/FilesModel.h"

#include "Model/Files/FileOperationQueue.h"
#include "Model/Files/TrashIndex.h"
#include "Model/Music/SoundFX.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/HostFs.h"
#include "Platform/HostTrash.h"
#include "Core/Localization/Localization.h"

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

bool isBelowImportantFolder(const QUrl &url)
{
    const QString path = url.toLocalFile();
    for (const QUrl &folder : FilesModel::importantFolders()) {
        if (path != folder.toLocalFile() && HostFs::contains(folder.toLocalFile(), path))
            return true;
    }
    return false;
}

} // namespace

QHash<QString, QString> FilesModel::trashOrigins() const
{
    return m_trashIndex->origins();
}

int FilesModel::countTrash()
{
    int count = 0;
    for (const QString &name : HostFs::names(trashFolder().toLocalFile())) {
        if (!name.startsWith(QLatin1Char('.')))
            ++count;
    }
    return count;
}

void FilesModel::setTrashCount(int count)
{
    if (count == m_trashCount)
        return;
    m_trashCount = count;
    Q_EMIT trashCountChanged();
}

void FilesModel::refreshTrash()
{
    m_operations->run([] { return countTrash(); }, [this](int count) { setTrashCount(count); });
}

void FilesModel::trash(const QList<QUrl> &urls)
{
    QList<QUrl> items;
    for (const QUrl &url : distinct(urls)) {
        if (!isProtected(url))
            items.append(url);
    }
    m_operations->run([items, index = m_trashIndex] {
        for (const QUrl &item : items) {
            const QString path = item.toLocalFile();
            // Failures leave the item where it is; the reload shows where things are.
            if (!isOnPrivateDisk(item)) {
                HostTrash::trash(path);
                continue;
            }
            if (isInTrash(item))
                continue;
            const QUrl target = unique(item.fileName(), trashFolder());
            if (!HostFs::move(path, target.toLocalFile()))
                index->set(target.fileName(), path);
        }
        index->save();
        return countTrash();
    }, [this, urls](int count) {
        deselect(urls);
        SoundFX::shared().play(QStringLiteral("trash.m4a"), kSoundVolume);
        load();
        setTrashCount(count);
    });
}

void FilesModel::requestTrash(const QList<QUrl> &urls)
{
    const QList<QUrl> given = distinct(urls);
    QList<QUrl> inTrash;
    for (const QUrl &url : given) {
        if (isInTrash(url))
            inTrash.append(url);
    }
    if (!inTrash.isEmpty()) {
        requestDelete(inTrash);
        return;
    }
    QList<QUrl> candidates;
    bool asks = false;
    for (const QUrl &url : given) {
        if (isProtected(url) || !HostFs::exists(url.toLocalFile()))
            continue;
        candidates.append(url);
        asks = asks || !isOnPrivateDisk(url) || isBelowImportantFolder(url);
    }
    if (candidates.isEmpty())
        return;
    if (!asks) {
        trash(candidates);
        return;
    }
    const qsizetype count = candidates.size();
    const QUrl first = candidates.first();
    const QString title = count == 1 ? LF(QStringLiteral("Move “%@” to the Trash?"), {HostFs::shownName(first.fileName())})
                                     : LF(QStringLiteral("Move %lld items to the Trash?"), {qint64(count)});
    QString message;
    if (isOnPrivateDisk(first)) {
        const QString folder = L(displayName(QUrl::fromLocalFile(HostFs::parentPath(first.toLocalFile()))));
        message = count == 1
            ? LF(QStringLiteral("It's in %@, one of OrvoOS's important folders. You can put it back later."), {folder})
            : LF(QStringLiteral("They're in %@, one of OrvoOS's important folders. You can put them back later."), {folder});
    } else {
        message = hostTrashMessage(count);
    }
    ask(title, message, L(QStringLiteral("Move to Trash")), QStringLiteral("trash"),
        [candidates](FilesModel &model) { model.trash(candidates); });
}

void FilesModel::requestDelete(const QList<QUrl> &urls)
{
    QList<QUrl> inTrash;
    for (const QUrl &url : distinct(urls)) {
        if (isInTrash(url))
            inTrash.append(url);
    }
    if (inTrash.isEmpty())
        return;
    const qsizetype count = inTrash.size();
    const QString title = count == 1
        ? LF(QStringLiteral("Delete “%@” immediately?"), {HostFs::shownName(inTrash.first().fileName())})
        : LF(QStringLiteral("Delete %lld items immediately?"), {qint64(count)});
    ask(title, L(kYouCantUndo), L(QStringLiteral("Delete")), QStringLiteral("trash.slash"),
        [inTrash](FilesModel &model) { model.deleteFromTrash(inTrash); });
}

void FilesModel::deleteFromTrash(const QList<QUrl> &urls, std::function<void()> then)
{
    QList<QUrl> items;
    for (const QUrl &url : distinct(urls)) {
        if (isInTrash(url))
            items.append(url);
    }
    m_operations->run([items, index = m_trashIndex] {
        for (const QUrl &item : items) {
            HostFs::remove(item.toLocalFile());
            // Forgotten even when the removal failed: the item is meant to be gone.
            index->remove(item.fileName());
        }
        index->save();
        return countTrash();
    }, [this, urls, then](int count) {
        deselect(urls);
        load();
        setTrashCount(count);
        if (then)
            then();
    });
}

void FilesModel::requestEmptyTrash()
{
    m_operations->run([] { return countTrash(); }, [this](int count) {
        setTrashCount(count);
        if (count <= 0)
            return;
        const QString title = count == 1 ? L(QStringLiteral("Permanently erase the item in the Trash?"))
                                         : LF(QStringLiteral("Permanently erase the %lld items in the Trash?"), {qint64(count)});
        ask(title, L(kYouCantUndo), L(QStringLiteral("Empty Trash")), QStringLiteral("trash"), [](FilesModel &model) {
            // What the Trash holds when the user confirms, hidden entries too.
            model.m_operations->run([] {
                QList<QUrl> contents;
                const QString trash = trashFolder().toLocalFile();
                for (const QString &name : HostFs::names(trash))
                    contents.append(QUrl::fromLocalFile(trash + QLatin1Char('/') + name));
                return contents;
            }, [&model](const QList<QUrl> &contents) {
                model.deleteFromTrash(contents, [] {
                    SoundFX::shared().play(QStringLiteral("empty-trash.m4a"), kSoundVolume);
                });
            });
        });
    });
}

void FilesModel::putBack(const QList<QUrl> &urls)
{
    QList<QUrl> items;
    for (const QUrl &url : distinct(urls)) {
        if (isInTrash(url))
            items.append(url);
    }
    m_operations->run([items, index = m_trashIndex] {
        const QString root = sandboxRoot().toLocalFile();
        for (const QUrl &item : items) {
            const QString name = item.fileName();
            QString destination = documents().toLocalFile() + QLatin1Char('/') + name;
            // Only a place on the private disk is a way back; anything else goes to Documents.
            if (const auto origin = index->origin(name)) {
                const QString original = HostFs::standardized(*origin);
                const QString parent = HostFs::parentPath(original);
                if (original.startsWith(QLatin1Char('/')) && HostFs::contains(root, parent)) {
                    HostFs::makeFolders(parent);
                    destination = original;
                }
            }
            if (HostFs::exists(destination)) {
                destination = unique(destination.mid(destination.lastIndexOf(QLatin1Char('/')) + 1),
                    QUrl::fromLocalFile(HostFs::parentPath(destination))).toLocalFile();
            }
            if (!HostFs::move(item.toLocalFile(), destination))
                index->remove(name);
        }
        index->save();
        return countTrash();
    }, [this](int count) {
        setSelection({});
        load();
        setTrashCount(count);
    });
}
