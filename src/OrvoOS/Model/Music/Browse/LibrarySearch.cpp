/*
 * Looks for a pattern in texts with ICU's string search at primary strength, where case and
 * accents don't count. The search object is opened once and given a new text for each look; if
 * opening fails it stays null and nothing is found.
 */
#include "Model/Music/Browse/LibrarySearch.h"

#include "Model/Music/Browse/LibraryCollator.h"

#include <unicode/ucol.h>
#include <unicode/usearch.h>

namespace {

const UChar *chars(const QString &text)
{
    return reinterpret_cast<const UChar *>(text.utf16());
}

} // namespace

LibrarySearch::LibrarySearch(const QString &pattern, const QString &locale)
    : m_pattern(pattern)
{
    if (m_pattern.isEmpty())
        return;
    const QByteArray name = (locale.isEmpty() ? LibraryCollator::userLocale() : locale).toLatin1();
    UErrorCode error = U_ZERO_ERROR;
    m_collator = ucol_open(name.constData(), &error);
    if (U_FAILURE(error))
        return;
    ucol_setStrength(m_collator, UCOL_PRIMARY);
    // The search needs a text from the start; each look sets the real one.
    static const UChar placeholder[] = {u' '};
    m_search = usearch_openFromCollator(chars(m_pattern), int32_t(m_pattern.size()), placeholder, 1, m_collator,
                                        nullptr, &error);
    if (U_FAILURE(error))
        m_search = nullptr;
}

LibrarySearch::~LibrarySearch()
{
    // The search goes first: it uses the collator but doesn't own it.
    if (m_search)
        usearch_close(m_search);
    if (m_collator)
        ucol_close(m_collator);
}

bool LibrarySearch::contains(const QString &text) const
{
    if (!m_search || text.isEmpty())
        return false;
    UErrorCode error = U_ZERO_ERROR;
    // The search keeps a pointer to the text, not a copy, so each call sets its own before
    // looking.
    usearch_setText(m_search, chars(text), int32_t(text.size()), &error);
    if (U_FAILURE(error))
        return false;
    const int32_t found = usearch_first(m_search, &error);
    // A match at the very start is offset 0, so only USEARCH_DONE means none.
    return U_SUCCESS(error) && found != USEARCH_DONE;
}
