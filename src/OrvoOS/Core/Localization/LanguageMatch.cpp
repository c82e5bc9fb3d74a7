/*
 * Chooses an interface language by handing parsed identifiers to ICU's locale matcher. Identifiers
 * that do not parse are dropped from both lists, and a failure gives no value, so the caller
 * supplies the fallback. The British English rewrite is a separate step, to be run on the
 * preferences before matching.
 */
#include "Core/Localization/LanguageMatch.h"

#include <unicode/localematcher.h>
#include <unicode/locid.h>

#include <vector>

namespace {

std::optional<icu::Locale> parse(QString identifier)
{
    // Forms such as en_AU become en-AU, the language tag syntax the parser expects.
    identifier.replace(u'_', u'-');
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(identifier.toStdString(), status);
    // A tag such as "und" parses without error but has no language, so it is refused too.
    if (U_FAILURE(status) || locale.isBogus() || !*locale.getLanguage())
        return std::nullopt;
    return locale;
}

} // namespace

namespace LanguageMatch {

QStringList preferBritishEnglish(const QStringList &preferences)
{
    QStringList result;
    for (const QString &identifier : preferences) {
        const auto locale = parse(identifier);
        // en-AU becomes en-GB, while plain en, en-US and identifiers that do not parse stay as
        // given.
        const bool otherEnglish = locale && qstrcmp(locale->getLanguage(), "en") == 0 && *locale->getCountry()
            && qstrcmp(locale->getCountry(), "US") != 0;
        result.append(otherEnglish ? QStringLiteral("en-GB") : identifier);
    }
    return result;
}

std::optional<QString> bestMatch(const QStringList &available, const QStringList &preferences)
{
    std::vector<icu::Locale> supported;
    QStringList codes;
    for (const QString &code : available) {
        if (const auto locale = parse(code)) {
            supported.push_back(*locale);
            // Grows in step with supported, so the matcher's index also finds the code as the
            // caller spelled it.
            codes.append(code);
        }
    }
    std::vector<icu::Locale> desired;
    for (const QString &identifier : preferences) {
        if (const auto locale = parse(identifier))
            desired.push_back(*locale);
    }
    if (supported.empty() || desired.empty())
        return std::nullopt;

    UErrorCode status = U_ZERO_ERROR;
    const icu::LocaleMatcher matcher = icu::LocaleMatcher::Builder()
                                           .setSupportedLocales(supported.begin(), supported.end())
                                           .setNoDefaultLocale()
                                           .build(status);
    if (U_FAILURE(status))
        return std::nullopt;
    icu::Locale::RangeIterator<std::vector<icu::Locale>::const_iterator> wanted(desired.cbegin(), desired.cend());
    const icu::LocaleMatcher::Result result = matcher.getBestMatchResult(wanted, status);
    const int index = result.getSupportedIndex();
    // With no default locale set, the index is -1 when nothing fits, rather than that of a
    // fallback language.
    if (U_FAILURE(status) || index < 0 || index >= codes.size())
        return std::nullopt;
    return codes.at(index);
}

} // namespace LanguageMatch
