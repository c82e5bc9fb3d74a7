/*
 * Holds the languages on offer and the list operations behind the preferred languages, whose first
 * entry is the primary one. The operations take a list and return a new one, so storing the result
 * is up to the caller; removing() and moved() return nullopt when there is nothing to store.
 * During a drag, dragTarget() turns the distance into a row and shown() gives the order with the
 * dragged language at that row.
 */
#include "Apps/Settings/LanguageRegion/LanguageList.h"

#include "Core/Regional/LocaleNames.h"

#include <QSet>

#include <unicode/locid.h>

#include <algorithm>
#include <cmath>

namespace {

// The language subtag of a code ("fr" of "fr-CA"); the whole code when ICU reads none.
QString languageSubtag(const QString &code)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(code.toStdString(), status);
    // A tag that parses but names no language, such as "und", leaves this empty and so falls back
    // to the whole code too.
    const QString language = U_SUCCESS(status) ? QString::fromLatin1(locale.getLanguage()) : QString();
    return language.isEmpty() ? code : language;
}

// Languages the menu offers in more than one region or script; they are named with the region.
const QSet<QString> &severalRegions()
{
    // Counted once, on first use, and kept, because offered() does not change while the program
    // runs.
    static const QSet<QString> languages = [] {
        QSet<QString> result;
        for (const QString &entry : LanguageList::offered()) {
            const QString language = languageSubtag(entry);
            const QString prefix = language + QLatin1Char('-');
            // The two iterators come from separate calls and belong together only because
            // offered() returns a reference to one static list. With the prefix "fr-" the count is
            // 5, so "fr" is kept; "ms-" matches nothing.
            const auto count = std::count_if(LanguageList::offered().cbegin(), LanguageList::offered().cend(),
                                             [&](const QString &other) { return other.startsWith(prefix); });
            if (count > 1)
                result.insert(language);
        }
        return result;
    }();
    return languages;
}

QString capitalised(const QString &name)
{
    if (name.isEmpty())
        return name;
    // A character beyond 16 bits takes two units, and both must reach toUpper() together. The rest
    // of the name keeps its case.
    const qsizetype first = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(first).toUpper() + name.mid(first);
}

} // namespace

namespace LanguageList {

const QStringList &offered()
{
    static const QStringList list{
        QStringLiteral("en-US"), QStringLiteral("en-GB"), QStringLiteral("en-AU"), QStringLiteral("en-CA"),
        QStringLiteral("en-IN"), QStringLiteral("en-IE"), QStringLiteral("en-NZ"), QStringLiteral("en-SG"),
        QStringLiteral("en-ZA"), QStringLiteral("en-HK"), QStringLiteral("en-MY"), QStringLiteral("en-PH"),
        QStringLiteral("en-ID"), QStringLiteral("en-AE"), QStringLiteral("en-SA"), QStringLiteral("zh-Hans"),
        QStringLiteral("zh-Hant"), QStringLiteral("zh-HK"), QStringLiteral("ja"), QStringLiteral("ko"),
        QStringLiteral("fr-FR"), QStringLiteral("fr-CA"), QStringLiteral("fr-BE"), QStringLiteral("fr-CH"),
        QStringLiteral("fr-LU"), QStringLiteral("de-DE"), QStringLiteral("de-AT"), QStringLiteral("de-CH"),
        QStringLiteral("es-ES"), QStringLiteral("es-419"), QStringLiteral("es-MX"), QStringLiteral("es-CL"),
        QStringLiteral("es-CO"), QStringLiteral("ms"), QStringLiteral("ru"),
    };
    return list;
}

QString nativeName(const QString &code)
{
    // Compared in lower case, so "zh-CN" and "zh-cn" get the same fixed name.
    const QString lower = code.toLower();
    if (lower == u"zh-hans" || lower == u"zh-cn")
        return QStringLiteral("简体中文");
    if (lower == u"zh-hant" || lower == u"zh-tw")
        return QStringLiteral("繁體中文");
    if (lower == u"zh-hk")
        return QStringLiteral("繁體中文（香港）");
    const QString language = languageSubtag(code);
    // The region is kept only where the menu has several to tell apart: "fr-CA" is named whole,
    // while "ja-JP" is named as "ja".
    const QString named = severalRegions().contains(language) ? code : language;
    const QString name = LocaleNames::language(named, code);
    // The data gives back what it was asked to name when it has no name for it.
    return name.isEmpty() || name == named ? code : capitalised(name);
}

QString interfaceName(const QString &code, const QString &interfaceLanguage)
{
    return LocaleNames::language(code, interfaceLanguage);
}

QStringList addable(const QStringList &list)
{
    QStringList result;
    for (const QString &entry : offered()) {
        const bool hidden = std::any_of(list.cbegin(), list.cend(), [&](const QString &member) {
            if (member == entry)
                return true;
            if (member.contains(QLatin1Char('-')))
                return false;
            // A bare code also hides its home region's entry: "fr" hides "fr-FR" but not "fr-CA",
            // and "de" hides "de-DE". Other bare codes are tried with "DE" as well; "ja" gives
            // "ja-DE", which matches nothing as long as the menu has no such entry.
            const QString home = member == u"fr" ? QStringLiteral("FR") : QStringLiteral("DE");
            return entry == member + QLatin1Char('-') + home;
        });
        if (!hidden)
            result.append(entry);
    }
    return result;
}

QStringList madePrimary(const QStringList &list, const QString &code)
{
    // The code need not be in the list yet, so this serves for adding as well as for moving to the
    // front. Skipping it in the loop keeps it from appearing twice.
    QStringList result{code};
    for (const QString &entry : list) {
        if (entry != code)
            result.append(entry);
    }
    return result;
}

std::optional<QStringList> removing(const QStringList &list, const QString &code)
{
    QStringList rest = list;
    rest.removeAll(code);
    // The last language cannot be removed. A code that is not in the list gives the list back
    // unchanged.
    if (rest.isEmpty())
        return std::nullopt;
    return rest;
}

std::optional<QStringList> moved(const QStringList &list, const QString &code, const QString &target)
{
    if (code == target || !list.contains(code))
        return std::nullopt;
    QStringList result = list;
    result.removeAll(code);
    // Looked up after the removal, so the code lands directly before the target in either
    // direction: moving "a" to "c" in a, b, c gives b, a, c. An unknown target sends it to the
    // end.
    const qsizetype at = result.indexOf(target);
    result.insert(at < 0 ? result.size() : at, code);
    return result;
}

int dragSteps(double translation)
{
    if (!std::isfinite(translation))
        return 0;
    // Rounding makes a row change place once it has been dragged half a row height. The clamp
    // keeps the conversion to int defined and leaves room for adding the starting row.
    return int(std::clamp(std::round(translation / kRowHeight), -1e6, 1e6));
}

int dragTarget(int from, double translation, int count)
{
    // With no rows the upper bound below would be -1, under the lower bound, which std::clamp does
    // not allow.
    if (count <= 0)
        return 0;
    // Dragging row 1 of 3 down by five rows gives 1 + 5 = 6, held to the last row, 2.
    return std::clamp(from + dragSteps(translation), 0, count - 1);
}

QStringList shown(const QStringList &list, const QString &code, int to)
{
    if (!list.contains(code))
        return list;
    QStringList result = list;
    result.removeAll(code);
    // The index counts in the list without the code, so it is the code's final place: "a" to 2 in
    // a, b, c gives b, c, a. The upper bound is the size, not the last index, to allow the end.
    result.insert(std::clamp<qsizetype>(to, 0, result.size()), code);
    return result;
}

} // namespace LanguageList
