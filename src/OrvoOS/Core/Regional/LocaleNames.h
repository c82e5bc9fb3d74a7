#pragma once

#include <QString>

// Names of languages, regions and calendars as a display language writes them, from ICU's data.
// A code the data cannot name comes back as the code itself, so a list row is never blank.
namespace LocaleNames {

// "fr-CA" in "en" is "French (Canada)".
QString language(const QString &identifier, const QString &displayLanguage);
// "DE" in "fr" is "Allemagne".
QString region(const QString &code, const QString &displayLanguage);
// A stored calendar text ("republicOfChina") in the display language.
QString calendar(const QString &identifier, const QString &displayLanguage);

} // namespace LocaleNames
