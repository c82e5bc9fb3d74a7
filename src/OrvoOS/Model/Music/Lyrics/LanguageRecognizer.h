#pragma once

#include <QString>

#include <optional>

// The dominant language of a text as a code: "ja" for any kana, "ko" for any Hangul, else the
// statistical detector's answer, Chinese told apart as "zh-Hant" when the text changes from
// Traditional to Simplified, else "zh-Hans". None for empty text or when the detector does not
// know. Safe on any thread; costs a few milliseconds for a song's lyrics.
namespace LanguageRecognizer {

std::optional<QString> dominantLanguage(const QString &text);

} // namespace LanguageRecognizer
