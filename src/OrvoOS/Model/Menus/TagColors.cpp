/*
 * Hands FinderTags to QML as plain strings and colours, so views need not know the enum; allCases
 * keeps the order FinderTags gives.
 */
#include "Model/Menus/TagColors.h"

#include "Model/Tags/FinderTag.h"

TagColors *TagColors::create(QQmlEngine *, QJSEngine *)
{
    return new TagColors;
}

QStringList TagColors::allCases()
{
    QStringList raw;
    for (FinderTag tag : FinderTags::allCases())
        raw.append(FinderTags::rawValue(tag));
    return raw;
}

QColor TagColors::color(const QString &raw, bool dark)
{
    return FinderTags::color(raw, dark);
}

#include "moc_TagColors.cpp"
