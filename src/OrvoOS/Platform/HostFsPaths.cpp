// Paths as text and names as the disk keeps them. A name is any run of bytes, and text made from
// it lossily (each stray byte a U+FFFD) would give two different names one address. So valid UTF-8
// reads as itself and every other byte becomes one character of the private range U+F780..U+F7FF,
// written back as that byte. A real character of that range is read byte by byte too, so no two
// names ever read alike.
#include "Platform/HostFs.h"

#include <algorithm>

namespace HostFs {

namespace {

constexpr char16_t kEscapeBase = 0xF700;
constexpr char16_t kFirstEscape = 0xF780;
constexpr char16_t kLastEscape = 0xF7FF;

bool isEscape(char16_t c)
{
    return c >= kFirstEscape && c <= kLastEscape;
}

// The length of the valid UTF-8 sequence that starts at p and its character; 0 when the bytes
// there form none (a stray byte, an overlong form, a surrogate, beyond U+10FFFF, cut short).
int sequenceAt(const unsigned char *p, qsizetype left, char32_t &c)
{
    const unsigned char lead = p[0];
    int length;
    char32_t least;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (left < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (p[i] & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QString decodePath(const char *raw, qsizetype size)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(raw);
    // Most names are plain: one pass tells, and Qt's own decoder does the rest.
    bool plain = true;
    for (qsizetype i = 0; i < size && plain;) {
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        char32_t c;
        const int length = sequenceAt(bytes + i, size - i, c);
        plain = length > 0 && !(c >= kFirstEscape && c <= kLastEscape);
        i += length;
    }
    if (plain)
        return QString::fromUtf8(raw, size);

    QString text;
    text.reserve(size);
    for (qsizetype i = 0; i < size;) {
        if (bytes[i] < 0x80) {
            text.append(QChar(char16_t(bytes[i++])));
            continue;
        }
        char32_t c;
        const int length = sequenceAt(bytes + i, size - i, c);
        if (length > 0 && !(c >= kFirstEscape && c <= kLastEscape)) {
            const char32_t one[1] = {c};
            text.append(QString::fromUcs4(one, 1));
            i += length;
        } else {
            text.append(QChar(char16_t(kEscapeBase + bytes[i++])));
        }
    }
    return text;
}

QString decodePath(const QByteArray &raw)
{
    return decodePath(raw.constData(), raw.size());
}

QByteArray encodePath(const QString &path)
{
    QByteArray raw;
    qsizetype from = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path.at(i).unicode();
        if (!isEscape(c))
            continue;
        raw += QStringView(path).mid(from, i - from).toUtf8();
        raw += char(c - kEscapeBase);
        from = i + 1;
    }
    if (from == 0)
        return path.toUtf8();
    raw += QStringView(path).mid(from).toUtf8();
    return raw;
}

QString shownName(const QString &name)
{
    if (std::none_of(name.begin(), name.end(), [](QChar c) { return isEscape(c.unicode()); }))
        return name;
    QString shown = name;
    for (QChar &c : shown) {
        if (isEscape(c.unicode()))
            c = QChar::ReplacementCharacter;
    }
    return shown;
}

QString editedName(const QString &name, const QString &edited)
{
    // Each stray byte shows as one U+FFFD, so the shown name and name line up character by
    // character; the common ends of the shown name and the edit are the part left as it was.
    const QString shown = shownName(name);
    const qsizetype shorter = std::min(shown.size(), edited.size());
    qsizetype head = 0;
    while (head < shorter && shown.at(head) == edited.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && shown.at(shown.size() - 1 - tail) == edited.at(edited.size() - 1 - tail))
        ++tail;
    return name.left(head) + QStringView(edited).mid(head, edited.size() - head - tail) + name.right(tail);
}

} // namespace HostFs
