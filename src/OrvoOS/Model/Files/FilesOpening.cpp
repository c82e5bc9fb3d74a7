// Opening an item: nothing is handed to the host's own applications. A folder is shown, an app
// entry opens its window, a text document goes to the Text Editor, an alias leads to its
// original, and anything else is previewed.
#include "Model/Files/FileOperations.h"

#include "Model/Files/FilePlaces.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/HostFileSystem.h"
#include "Core/Localization/Localization.h"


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
    const QString path = item.url.toLocalFile();
    if (isTextDocument(item.url)) {
        openInTextEditor(item.url);
        return;
    }
    if (item.url.isLocalFile() && m_disk.isAlias(path)) {
        if (const auto original = m_disk.resolveAlias(path)) {
            const QUrl target = FilePlaces::standardized(QUrl::fromLocalFile(*original));
            const auto entry = m_disk.entry(*original);
            if (entry && entry->isDirectory)
                Q_EMIT showRequested(target, QUrl());
            else
                Q_EMIT showRequested(QUrl::fromLocalFile(HostFs::parentPath(*original)), target);
            return;
        }
        m_confirm.inform(LF(QStringLiteral("The alias “%@” can’t be opened"), {item.name}),
            L(QStringLiteral("The original item can’t be found.")));
        return;
    }
    Q_EMIT previewRequested(item);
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
