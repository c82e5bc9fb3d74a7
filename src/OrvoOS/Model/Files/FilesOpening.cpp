// Opening an item: nothing is handed to the host's own applications. A folder is shown, an app
// entry opens its window, a text document goes to the Text Editor, an alias leads to its
// original, and anything else is previewed. Where an alias leads is read on a worker, since its
// original may lie on a disk that hangs.
#include "Model/Files/FileOperations.h"

#include "Core/WorkScheduler/WorkerResult.h"
#include "Model/Files/FilePlaces.h"
#include "Model/Files/WorkerLanes.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/HostFileSystem.h"
#include "Core/Localization/Localization.h"

#include <QtConcurrent/QtConcurrentRun>

void FileOperations::open(const FileItem &item)
{
    if (const auto app = item.app()) {
        openApp(*app);
        return;
    }
    if (item.isDirectory && !item.isPackage) {
        Q_EMIT showRequested(item.url, QUrl());
        return;
    }
    if (isTextDocument(item.url)) {
        openInTextEditor(item.url);
        return;
    }
    if (!item.url.isLocalFile()) {
        Q_EMIT previewRequested(item);
        return;
    }
    findOriginal(item.url.toLocalFile(), [this, item](const Original &original) {
        if (!original.isAlias) {
            Q_EMIT previewRequested(item);
            return;
        }
        if (!original.path) {
            m_confirm.inform(LF(QStringLiteral("The alias “%@” can’t be opened"), {item.name}),
                L(QStringLiteral("The original item can’t be found.")));
            return;
        }
        const QUrl target = FilePlaces::standardized(QUrl::fromLocalFile(*original.path));
        if (original.isFolder)
            Q_EMIT showRequested(target, QUrl());
        else
            Q_EMIT showRequested(QUrl::fromLocalFile(HostFs::parentPath(*original.path)), target);
    });
}

void FileOperations::showOriginal(const QUrl &alias)
{
    const auto notFound = [this] {
        m_confirm.inform(L(QStringLiteral("The original item can’t be found")),
            L(QStringLiteral("The alias may be broken.")));
    };
    if (!alias.isLocalFile()) {
        notFound();
        return;
    }
    findOriginal(alias.toLocalFile(), [this, notFound](const Original &original) {
        if (!original.path) {
            notFound();
            return;
        }
        Q_EMIT showRequested(QUrl::fromLocalFile(HostFs::parentPath(*original.path)),
            FilePlaces::standardized(QUrl::fromLocalFile(*original.path)));
    });
}

void FileOperations::findOriginal(const QString &path, std::function<void(const Original &)> found)
{
    whenDone(m_lookups.track(QtConcurrent::run(&WorkerLanes::opening(), [disk = &m_disk, path] {
        Original original;
        original.isAlias = disk->isAlias(path);
        if (original.isAlias)
            original.path = disk->resolveAlias(path);
        if (original.path) {
            const auto entry = disk->entry(*original.path);
            original.isFolder = entry && entry->isDirectory;
        }
        return original;
    })), this, std::move(found));
}

bool FileOperations::isTextDocument(const QUrl &url)
{
    return FilePlaces::isTextDocument(url);
}

void FileOperations::openInTextEditor(const QUrl &url)
{
    Q_EMIT textDocumentOpenRequested(url);
    openApp(AppID::textEdit);
}

void FileOperations::openApp(AppID app)
{
    Q_EMIT appOpenRequested(app);
}
