/*
 * Reduces a name to a form in which spelling variants compare equal. ICU first turns Traditional
 * Chinese into Simplified and strips width and diacritics, then Qt folds the case, and last
 * everything but letters, marks and numbers is dropped: "AC/DC" becomes "acdc", and "!!!" becomes
 * empty.
 */
#include "Model/Music/Library/FoldedName.h"

#include <QList>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

// Transliterators are costly to make and not safe to share, so each thread keeps its own.
icu::Transliterator *transliterator(const char *id)
{
    // Gives null when ICU can't make it, and the caller then skips that step. Otherwise the caller
    // owns the result.
    UErrorCode error = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> made(
        icu::Transliterator::createInstance(icu::UnicodeString::fromUTF8(id), UTRANS_FORWARD, error));
    return U_SUCCESS(error) ? made.release() : nullptr;
}

icu::UnicodeString unicode(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

QString qstring(const icu::UnicodeString &text)
{
    // The length is passed because ICU's buffer need not end in a zero.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// Marks are kept because folding removes only the nonspacing ones; spacing vowel signs of some
// scripts still tell names apart.
bool isKept(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

} // namespace

QString foldedName(const QString &name)
{
    // Made on a thread's first call and kept until it ends; one that failed stays null for that
    // thread.
    thread_local const std::unique_ptr<icu::Transliterator> simplified(transliterator("Hant-Hans"));
    // Width by compatibility decomposition, diacritics by dropping the marks it leaves.
    thread_local const std::unique_ptr<icu::Transliterator> folding(
        transliterator("NFKD; [:Nonspacing Mark:] Remove; NFC"));
    icu::UnicodeString text = unicode(name);
    if (simplified)
        simplified->transliterate(text);
    if (folding)
        folding->transliterate(text);
    const QString folded = qstring(text).toCaseFolded();
    // Filters whole code points, not UTF-16 units, so a rare Chinese character stored as a
    // surrogate pair is judged as one letter.
    QList<uint> kept;
    for (char32_t c : folded.toUcs4()) {
        if (isKept(c))
            kept.append(c);
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(kept.constData()), kept.size());
}
