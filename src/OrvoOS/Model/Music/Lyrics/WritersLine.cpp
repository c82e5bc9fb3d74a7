/*
 * Formats the names with ICU's list rules for the given language, and falls back to a plain
 * comma-separated list when ICU reports an error.
 */
#include "Model/Music/Lyrics/WritersLine.h"

#include "Core/Regional/IcuText.h"

#include <unicode/listformatter.h>
#include <unicode/locid.h>

#include <memory>
#include <vector>

QString WritersLine::join(const QStringList &writers, const QString &languageCode)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(languageCode.toUtf8().constData());
    std::unique_ptr<icu::ListFormatter> formatter(icu::ListFormatter::createInstance(locale, status));
    if (U_FAILURE(status) || !formatter)
        return writers.join(QStringLiteral(", "));
    std::vector<icu::UnicodeString> items;
    items.reserve(writers.size());
    for (const QString &writer : writers)
        items.push_back(toIcu(writer));
    icu::UnicodeString joined;
    // ICU reports errors through `status` rather than by throwing, so it is tested after creation
    // and again after formatting.
    formatter->format(items.data(), int32_t(items.size()), joined, status);
    if (U_FAILURE(status))
        return writers.join(QStringLiteral(", "));
    return fromIcu(joined);
}
