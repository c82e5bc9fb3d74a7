#pragma once

#include <QString>

struct UCollator;
struct UStringSearch;

// Whether a text contains the search text, ignoring case and diacritics, in the user's locale:
// "beyonce" finds "Beyoncé", also inside words. An empty search text is found nowhere; callers
// keep everything then. Not shared between threads.
class LibrarySearch
{
public:
    // The locale as ICU names it; empty takes the user's.
    explicit LibrarySearch(const QString &pattern, const QString &locale = QString());
    ~LibrarySearch();
    LibrarySearch(const LibrarySearch &) = delete;
    LibrarySearch &operator=(const LibrarySearch &) = delete;

    bool contains(const QString &text) const;

private:
    QString m_pattern;
    UCollator *m_collator = nullptr;
    UStringSearch *m_search = nullptr;
};
