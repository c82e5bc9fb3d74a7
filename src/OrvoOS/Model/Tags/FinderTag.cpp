/*
 * Maps each tag colour to its stored text and to its light and dark shades, and finds the tag
 * again from the text. rawValue is the one source of the texts: fromRaw compares against it over
 * allCases, and the text overload of color goes through fromRaw. A new colour therefore needs a
 * place in allCases and a case in both switches, or lookups miss it.
 */
#include "Model/Tags/FinderTag.h"

#include "Core/Localization/Localization.h"

namespace FinderTags {

const QList<FinderTag> &allCases()
{
    static const QList<FinderTag> all{FinderTag::red, FinderTag::orange, FinderTag::yellow,
        FinderTag::green, FinderTag::blue, FinderTag::purple, FinderTag::gray};
    return all;
}

QString rawValue(FinderTag tag)
{
    switch (tag) {
    case FinderTag::red: return textKey(QStringLiteral("Red"));
    case FinderTag::orange: return textKey(QStringLiteral("Orange"));
    case FinderTag::yellow: return textKey(QStringLiteral("Yellow"));
    case FinderTag::green: return textKey(QStringLiteral("Green"));
    case FinderTag::blue: return textKey(QStringLiteral("Blue"));
    case FinderTag::purple: return textKey(QStringLiteral("Purple"));
    case FinderTag::gray: return textKey(QStringLiteral("Gray"));
    }
    // Reached only by a value cast from outside the enumeration, since each enumerator returns
    // above.
    return {};
}

std::optional<FinderTag> fromRaw(const QString &raw)
{
    for (FinderTag tag : allCases()) {
        if (rawValue(tag) == raw)
            return tag;
    }
    return std::nullopt;
}

QColor color(FinderTag tag, bool dark)
{
    switch (tag) {
    case FinderTag::red: return dark ? QColor(255, 69, 58) : QColor(255, 59, 48);
    case FinderTag::orange: return dark ? QColor(255, 159, 10) : QColor(255, 149, 0);
    case FinderTag::yellow: return dark ? QColor(255, 214, 10) : QColor(255, 204, 0);
    case FinderTag::green: return dark ? QColor(48, 209, 88) : QColor(52, 199, 89);
    case FinderTag::blue: return dark ? QColor(10, 132, 255) : QColor(0, 122, 255);
    case FinderTag::purple: return dark ? QColor(191, 90, 242) : QColor(175, 82, 222);
    case FinderTag::gray: return dark ? QColor(152, 152, 157) : QColor(142, 142, 147);
    }
    return {};
}

QColor color(const QString &raw, bool dark)
{
    // Empty or unknown text finds no tag and ends up transparent, so callers can pass stored text
    // unchecked.
    const std::optional<FinderTag> tag = fromRaw(raw);
    return tag ? color(*tag, dark) : QColor(Qt::transparent);
}

} // namespace FinderTags
