#pragma once

#include <QByteArray>
#include <QString>

struct UCollator;

// The order of the library's texts: the user's locale (English when it names none), case ignored,
// diacritics kept, runs of digits by their value. Keys compare bytewise in that order and end in a
// zero byte, so keys written one after another compare as a tuple. Not shared between threads.
class LibraryCollator
{
public:
    // The locale as ICU names it ("en_US"); empty takes the user's.
    explicit LibraryCollator(const QString &locale = QString());
    ~LibraryCollator();
    LibraryCollator(const LibraryCollator &) = delete;
    LibraryCollator &operator=(const LibraryCollator &) = delete;

    // Appends the key of the text to bytes.
    void appendKey(QByteArray &bytes, const QString &text) const;
    QByteArray key(const QString &text) const;
    // Negative, zero or positive as a sorts before, with or after b.
    int compare(const QString &a, const QString &b) const;

    // The user's locale as ICU names it.
    static QString userLocale();

private:
    UCollator *m_collator = nullptr;
};
