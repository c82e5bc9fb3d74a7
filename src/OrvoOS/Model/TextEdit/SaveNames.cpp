/*
 * Turns typed text into a file name whose extension fits the document's kind, and gives the name
 * proposed before anything is typed.
 */
#include "Model/TextEdit/SaveNames.h"

#include "Platform/HostFs.h"

namespace SaveNames {

namespace {

QString extension(bool isRich)
{
    return isRich ? QStringLiteral("rtf") : QStringLiteral("txt");
}

bool isBlank(QChar c)
{
    // QChar::isSpace() counts line breaks as spaces, so they are excluded here.
    return c.isSpace() && c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QChar(0x2028)
        && c != QChar(0x2029);
}

} // namespace

QString proposed(bool isRich)
{
    return QStringLiteral("Untitled.") + extension(isRich);
}

QString saved(const QString &typed, bool isRich)
{
    // Typed as "  a/b " for plain text, start stops at 2 and end at 5, "a/b" becomes "a-b", and
    // the result is "a-b.txt".
    qsizetype start = 0;
    qsizetype end = typed.size();
    while (start < end && isBlank(typed.at(start)))
        ++start;
    while (end > start && isBlank(typed.at(end - 1)))
        --end;
    QString name = typed.mid(start, end - start);
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    if (HostFs::splitName(name).second.isEmpty())
        name += QLatin1Char('.') + extension(isRich);
    return name;
}

} // namespace SaveNames
