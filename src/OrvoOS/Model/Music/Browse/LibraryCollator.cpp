#include "Model/Music/Browse/LibraryCollator.h"

#include <QLocale>

#include <unicode/ucol.h>

LibraryCollator::LibraryCollator(const QString &locale)
{
    const QByteArray name = (locale.isEmpty() ? userLocale() : locale).toLatin1();
    UErrorCode error = U_ZERO_ERROR;
    m_collator = ucol_open(name.constData(), &error);
    if (U_FAILURE(error)) {
        error = U_ZERO_ERROR;
        m_collator = ucol_open("en_US", &error);
    }
    ucol_setStrength(m_collator, UCOL_SECONDARY);
    ucol_setAttribute(m_collator, UCOL_NUMERIC_COLLATION, UCOL_ON, &error);
}

LibraryCollator::~LibraryCollator()
{
    ucol_close(m_collator);
}

void LibraryCollator::appendKey(QByteArray &bytes, const QString &text) const
{
    const auto *chars = reinterpret_cast<const UChar *>(text.utf16());
    const auto length = int32_t(text.size());
    const qsizetype start = bytes.size();
    // Most keys fit at once; a longer one says its length and is asked for again.
    bytes.resize(start + 64 + text.size() * 4);
    int32_t needed = ucol_getSortKey(m_collator, chars, length, reinterpret_cast<uint8_t *>(bytes.data() + start),
                                     int32_t(bytes.size() - start));
    if (needed > bytes.size() - start) {
        bytes.resize(start + needed);
        needed = ucol_getSortKey(m_collator, chars, length, reinterpret_cast<uint8_t *>(bytes.data() + start), needed);
    }
    // The count includes the key's closing zero byte.
    bytes.resize(start + needed);
}

QByteArray LibraryCollator::key(const QString &text) const
{
    QByteArray bytes;
    appendKey(bytes, text);
    return bytes;
}

int LibraryCollator::compare(const QString &a, const QString &b) const
{
    return int(ucol_strcoll(m_collator, reinterpret_cast<const UChar *>(a.utf16()), int32_t(a.size()),
                            reinterpret_cast<const UChar *>(b.utf16()), int32_t(b.size())));
}

QString LibraryCollator::userLocale()
{
    const QLocale locale;
    // The plain C locale has no order of its own; it sorts as English.
    return locale.language() == QLocale::C ? QStringLiteral("en_US") : locale.name();
}
