#pragma once

#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QVariantList>

// Fills the printf-style formats of the string tables: %@ and %s take a text; %d, %i and %u (with
// an h, l, ll, q, z, j or t length) a whole number; %f (with a precision, 6 when none) a real; %%
// writes a percent sign; "%2$@" names its argument by position, the others take the next one in
// order. A translation is outside input to the program: a placeholder without an argument writes
// nothing, arguments no placeholder asks for are ignored, a value of the other kind is converted
// (a text read as a number gives 0) and anything else after a % is kept as written, so that no
// table can crash a look-up.
namespace PrintfFormat {

// The locale's digits and signs, looked up once so that filling a format makes no other string
// than its result. Digits outside the basic plane fall back to ASCII.
struct NumberSymbols
{
    QChar zero = u'0';
    QString decimal = QStringLiteral(".");
    QString minus = QStringLiteral("-");

    static NumberSymbols of(const QLocale &locale);
};

QString fill(QStringView format, const QVariantList &arguments, const NumberSymbols &symbols);

// The index of the argument that the format's first whole-number placeholder takes; -1 when it has
// none.
qsizetype firstIntegerArgument(QStringView format);

} // namespace PrintfFormat
