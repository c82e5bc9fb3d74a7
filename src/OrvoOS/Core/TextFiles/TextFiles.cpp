/*
 * Sorts files into plain and rich text by the extension in their URL alone, without opening them.
 */
#include "Core/TextFiles/TextFiles.h"

#include <QFileInfo>

namespace TextFiles {

namespace {

// Only the part after the last dot counts: "notes.old.TXT" gives "txt". A name without a dot gives
// an empty text, which is in neither set. Lowering the case here is what lets the sets hold lower
// case only.
QString extensionOf(const QUrl &url)
{
    return QFileInfo(url.fileName()).suffix().toLower();
}

} // namespace

const QSet<QString> &plain()
{
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const QSet<QString> extensions = {
        QStringLiteral("txt"), QStringLiteral("text"), QStringLiteral("md"), QStringLiteral("markdown"),
        QStringLiteral("log"), QStringLiteral("csv"), QStringLiteral("json"), QStringLiteral("xml"),
        QStringLiteral("yaml"), QStringLiteral("yml"), QStringLiteral("swift"), QStringLiteral("js"),
        QStringLiteral("ts"), QStringLiteral("py"), QStringLiteral("sh"), QStringLiteral("html"),
        QStringLiteral("css"), QStringLiteral("c"), QStringLiteral("h"), QStringLiteral("ini"),
        QStringLiteral("conf"),
    };
    return extensions;
}

const QSet<QString> &rich()
{
    static const QSet<QString> extensions = {QStringLiteral("rtf")};
    return extensions;
}

bool accepts(const QUrl &url)
{
    const QString extension = extensionOf(url);
    return plain().contains(extension) || rich().contains(extension);
}

bool isRich(const QUrl &url)
{
    return rich().contains(extensionOf(url));
}

} // namespace TextFiles
