/*
 * Names a text's language by the cheapest sure sign first: kana, then Hangul, and only without
 * either the CLD2 detector. When that reports Chinese, an ICU conversion decides between the two
 * scripts. Blank text and text the detector cannot place give nothing.
 */
#include "Model/Music/Lyrics/LanguageRecognizer.h"

#include <cld2/public/compact_lang_det.h>
#include <cld2/public/encodings.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

namespace {

// Compares single UTF-16 units, so it suits only ranges that fit in 16 bits.
bool containsRange(const QString &text, char16_t first, char16_t last)
{
    return std::any_of(text.cbegin(), text.cend(), [&](QChar c) { return c.unicode() >= first && c.unicode() <= last; });
}

// Transliterators are costly to make and not safe to share, so each thread keeps its own.
bool changesToSimplified(const QString &text)
{
    // A failed creation is kept as null: the thread does not try again, and its Chinese texts then
    // come out as zh-Hans.
    thread_local const std::unique_ptr<icu::Transliterator> simplified([] {
        UErrorCode error = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance(icu::UnicodeString::fromUTF8("Hant-Hans"), UTRANS_FORWARD, error));
        return U_SUCCESS(error) ? made.release() : nullptr;
    }());
    if (!simplified)
        return false;
    const icu::UnicodeString original(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    icu::UnicodeString changed(original);
    simplified->transliterate(changed);
    return changed != original;
}

} // namespace

std::optional<QString> LanguageRecognizer::dominantLanguage(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    // One kana is enough, and this test comes before Hangul, so a text with both is Japanese.
    if (containsRange(text, 0x3040, 0x30FF))
        return QStringLiteral("ja");
    if (containsRange(text, 0xAC00, 0xD7AF) || containsRange(text, 0x1100, 0x11FF))
        return QStringLiteral("ko");

    const QByteArray utf8 = text.toUtf8();
    const CLD2::CLDHints hints = {nullptr, nullptr, CLD2::UNKNOWN_ENCODING, CLD2::UNKNOWN_LANGUAGE};
    CLD2::Language languages[3];
    int percents[3];
    double scores[3];
    int textBytes = 0;
    bool reliable = false;
    // Lyrics are short and repetitive; the best effort still names a language for them.
    const CLD2::Language language = CLD2::ExtDetectLanguageSummary(
        utf8.constData(), int(utf8.size()), true, &hints, CLD2::kCLDFlagBestEffort, languages, percents, scores,
        nullptr, &textBytes, &reliable);
    if (language == CLD2::UNKNOWN_LANGUAGE || language == CLD2::TG_UNKNOWN_LANGUAGE)
        return std::nullopt;
    // The detector's own choice between the two Chinese codes is not used. One character changed
    // by the conversion makes the text zh-Hant; text written alike in both scripts is zh-Hans.
    if (language == CLD2::CHINESE || language == CLD2::CHINESE_T)
        return changesToSimplified(text) ? QStringLiteral("zh-Hant") : QStringLiteral("zh-Hans");
    const QString code = QString::fromLatin1(CLD2::LanguageCode(language));
    if (code.isEmpty() || code == u"un")
        return std::nullopt;
    return code;
}
