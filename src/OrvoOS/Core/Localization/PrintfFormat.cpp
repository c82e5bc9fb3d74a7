#include "Core/Localization/PrintfFormat.h"

#include <charconv>
#include <limits>

namespace {

// Percent and Unknown take no argument, so neither advances the count of sequential ones.
enum class Conversion { Text, Signed, Unsigned, Real, Percent, Unknown };

struct Placeholder
{
    // Index just past the placeholder, where the search for the next % resumes.
    qsizetype end = 0;
    Conversion conversion = Conversion::Unknown;
    // One-based, 0 when the placeholder takes the next argument.
    int position = 0;
    // -1 when the format gives none; a bare point, as in "%.f", reads as 0.
    int precision = -1;
};

// Moves i past the digits and gives 0 when there are none, so a caller that must tell a missing
// number from a 0 compares i before and after. The ASCII bound is needed because isDigit also
// accepts the digits of other scripts, for which subtracting '0' gives no digit value.
int readNumber(QStringView text, qsizetype &i)
{
    int value = 0;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80) {
        // Saturates instead of overflowing on a translation's runaway digits.
        value = value > 100000 ? value : value * 10 + (text[i].unicode() - '0');
        ++i;
    }
    return value;
}

// The placeholder that starts at the % at start.
Placeholder parsePlaceholder(QStringView text, qsizetype start)
{
    Placeholder p;
    qsizetype i = start + 1;
    const qsizetype digitsStart = i;
    const int number = readNumber(text, i);
    // Digits are a position only when a $ follows them. Otherwise the scan goes back to read them
    // as flags and width: "%2$d" gets position 2, while "%05d" starts again at its 0.
    if (i > digitsStart && i < text.size() && text[i] == u'$') {
        p.position = number;
        ++i;
    } else {
        i = digitsStart;
    }
    // Flags and width are passed over and not kept: "%05d" with 42 writes "42".
    while (i < text.size() && QStringView(u"-+ #0'").contains(text[i]))
        ++i;
    readNumber(text, i);
    if (i < text.size() && text[i] == u'.') {
        ++i;
        p.precision = readNumber(text, i);
    }
    // The length letters change nothing, since whole numbers are read from the variant as 64 bits.
    while (i < text.size() && QStringView(u"hlqLzjt").contains(text[i]))
        ++i;
    // The text ended inside the placeholder. It stays Unknown and reaches to the end, so fill
    // copies it as written.
    if (i >= text.size()) {
        p.end = i;
        return p;
    }
    switch (text[i].unicode()) {
    case '@': case 's': case 'S': p.conversion = Conversion::Text; break;
    case 'd': case 'i': case 'D': p.conversion = Conversion::Signed; break;
    case 'u': case 'U': p.conversion = Conversion::Unsigned; break;
    case 'f': case 'F': p.conversion = Conversion::Real; break;
    // Only a % directly after the first is a percent sign; "%5%" is Unknown and stays as written.
    case '%': p.conversion = i == start + 1 ? Conversion::Percent : Conversion::Unknown; break;
    default: break;
    }
    p.end = i + 1;
    return p;
}

// Digits are mapped by their distance from '0': with a zero of U+0660, '7' becomes U+0667. Other
// characters, such as the letters of "inf" and "nan", pass through.
void appendDigits(QString &out, const char *first, const char *last, const PrintfFormat::NumberSymbols &symbols)
{
    for (const char *c = first; c != last; ++c) {
        if (*c >= '0' && *c <= '9')
            out += QChar(char16_t(symbols.zero.unicode() + (*c - '0')));
        else if (*c == '-')
            out += symbols.minus;
        else if (*c == '.')
            out += symbols.decimal;
        else
            out += QLatin1Char(*c);
    }
}

template <typename T>
void appendInteger(QString &out, T value, const PrintfFormat::NumberSymbols &symbols)
{
    // The longest 64-bit values, such as -9223372036854775808, take 20 characters, so the
    // conversion cannot run out of room.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    appendDigits(out, buffer, result.ptr, symbols);
}

void appendReal(QString &out, double value, int precision, const PrintfFormat::NumberSymbols &symbols)
{
    // The largest double written in full, with the longest precision a table may ask for.
    constexpr int maxPrecision = 60;
    // 308 + 60 + 8 = 376 characters; the widest result needs 371: a sign, 309 digits, the point
    // and 60 decimals.
    char buffer[std::numeric_limits<double>::max_exponent10 + maxPrecision + 8];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                      precision < 0 ? 6 : std::min(precision, maxPrecision));
    if (result.ec == std::errc())
        appendDigits(out, buffer, result.ptr, symbols);
}

void appendArgument(QString &out, const Placeholder &p, const QVariant &argument,
                    const PrintfFormat::NumberSymbols &symbols)
{
    switch (p.conversion) {
    case Conversion::Text:
        out += argument.toString();
        break;
    case Conversion::Signed:
        appendInteger(out, argument.toLongLong(), symbols);
        break;
    case Conversion::Unsigned:
        appendInteger(out, argument.toULongLong(), symbols);
        break;
    case Conversion::Real:
        appendReal(out, argument.toDouble(), p.precision, symbols);
        break;
    // fill deals with both before it looks for an argument.
    case Conversion::Percent:
    case Conversion::Unknown:
        break;
    }
}

// Room for the result, so that it is made once: the format, each text argument and a number's
// widest form.
qsizetype estimatedSize(QStringView format, const QVariantList &arguments)
{
    // The sum is only a reserve: a long %f can pass 32 characters, and the string then grows as
    // usual.
    qsizetype size = format.size();
    for (const QVariant &argument : arguments)
        size += argument.metaType() == QMetaType::fromType<QString>() ? argument.toString().size() : 32;
    return size;
}

} // namespace

namespace PrintfFormat {

NumberSymbols NumberSymbols::of(const QLocale &locale)
{
    NumberSymbols symbols;
    const QString zero = locale.zeroDigit();
    // A zero made of two UTF-16 units does not fit a QChar, so the default stays.
    if (zero.size() == 1)
        symbols.zero = zero.front();
    symbols.decimal = locale.decimalPoint();
    symbols.minus = locale.negativeSign();
    return symbols;
}

// last marks how far the format has been dealt with: the text from there to the next % is copied
// first, then the placeholder is replaced. Searching on from last keeps the second half of "%%"
// from being read as a new placeholder.
QString fill(QStringView format, const QVariantList &arguments, const NumberSymbols &symbols)
{
    QString out;
    out.reserve(estimatedSize(format, arguments));
    qsizetype next = 0;
    qsizetype last = 0;
    for (qsizetype i = format.indexOf(u'%'); i >= 0; i = format.indexOf(u'%', last)) {
        out += format.sliced(last, i - last);
        const Placeholder p = parsePlaceholder(format, i);
        last = p.end;
        if (p.conversion == Conversion::Percent) {
            out += u'%';
            continue;
        }
        if (p.conversion == Conversion::Unknown) {
            out += format.sliced(i, p.end - i);
            continue;
        }
        // A position leaves next alone. With "%2$@: %d" and the arguments 5 and "B", the first
        // placeholder takes index 1 and %d still takes index 0, which gives "B: 5".
        const qsizetype index = p.position > 0 ? p.position - 1 : next++;
        if (index < arguments.size())
            appendArgument(out, p, arguments.at(index), symbols);
    }
    out += format.sliced(last);
    return out;
}

// "%@ has %d songs" gives 1, but "%2$@ has %d songs" gives 0, as a text with its own position is
// not counted. The index can lie past the end of the caller's arguments, whose number is not known
// here.
qsizetype firstIntegerArgument(QStringView format)
{
    qsizetype next = 0;
    for (qsizetype i = format.indexOf(u'%'); i >= 0;) {
        const Placeholder p = parsePlaceholder(format, i);
        if (p.conversion == Conversion::Signed || p.conversion == Conversion::Unsigned)
            return p.position > 0 ? p.position - 1 : next;
        if (p.conversion != Conversion::Percent && p.conversion != Conversion::Unknown && p.position == 0)
            ++next;
        i = format.indexOf(u'%', p.end);
    }
    return -1;
}

} // namespace PrintfFormat
