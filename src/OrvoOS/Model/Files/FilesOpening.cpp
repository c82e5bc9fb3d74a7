// Opening an item: nothing is handed to the host's own applications. A folder is shown, an app
// entry opens its window, a text document goes to the Text Editor, an alias leads to its
// original, and anything else is previewed.
#include "Model/Files/FilesModel.h"

#include "Model/Windows/ConfirmCenter.h"
#include "Platform/HostFileSystem.h"
#include "Core/Localization/Localization.h"

#include <QFileInfo>

namespace {

// The extensions the Text Editor reads, as plain text and as rich text.
bool isTextExtension(const QString &extension)
{
    static const QSet<QString> kinds = {
        QStringLiteral("txt"), QStringLiteral("text"), QStringLiteral("md"), QStringLiteral("markdown"),
        QStringLiteral("log"), QStringLiteral("csv"), QStringLiteral("json"), QStringLiteral("xml"),
        QStringLiteral("yaml"), QStringLiteral("yml"), QStringLiteral("swift"), QStringLiteral("js"),
        QStringLiteral("ts"), QStringLiteral("py"), QStringLiteral("sh"), QStringLiteral("html"),
        QStringLiteral("css"), QStringLiteral("c"), QStringLiteral("h"), QStringLiteral("ini"),
        QStringLiteral("conf"), QStringLiteral("rtf"),
    };
    return kinds.contains(extension);
}

} // namespace

void FilesModel::open(const FileItem &item)
{
    if (const auto app = item.app()) {
        openApp(*app);
        return;
    }
    if (item.isDirectory && !item.isPackage) {
        goTo(item.url, true);
        return;
    }
    const QString path = item.url.toLocalFile();
    if (isTextDocument(item.url)) {
        openInTextEditor(item.url);
        return;
    }
    if (item.url.isLocalFile() && m_disk.isAlias(path)) {
        if (const auto original = m_disk.resolveAlias(path)) {
            const QUrl target = standardized(QUrl::fromLocalFile(*original));
            const auto entry = m_disk.entry(*original);
            if (entry && entry->isDirectory) {
                goTo(target, true);
            } else {
                goTo(QUrl::fromLocalFile(HostFs::parentPath(*original)), true);
                setSelection({target});
            }
            return;
        }
        m_confirm.inform(LF(QStringLiteral("The alias “%@” can’t be opened"), {item.name}),
            L(QStringLiteral("The original item can’t be found.")));
        return;
    }
    setPreview(item);
}

bool FilesModel::isTextDocument(const QUrl &url)
{
    return isTextExtension(QFileInfo(url.fileName()).suffix().toLower());
}

void FilesModel::openInTextEditor(const QUrl &url)
{
    Q_EMIT textDocumentOpenRequested(url);
    openApp(AppID::textEdit);
}

void FilesModel::openApp(AppID app)
{
    Q_EMIT appOpenRequested(app);
}
