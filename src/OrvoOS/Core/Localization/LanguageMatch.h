#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace LanguageMatch {

// English with any region but the United States asks for British English, which is the nearer
// spelling for Australia, Canada, India and the rest; other identifiers pass unchanged.
QStringList preferBritishEnglish(const QStringList &preferences);
// The available language that best fits the preferences, most preferred first, settling script and
// region variants (zh-TW to zh-Hant, es-MX to es-419); absent when none fits.
std::optional<QString> bestMatch(const QStringList &available, const QStringList &preferences);

} // namespace LanguageMatch
