/*
 * Holds the format bar's fixed lists and its number rules as free functions without changing
 * state. FormatBarModel builds its menus from the lists and passes typed sizes through
 * commitSize(), whose result says separately what to send and what the field should show. The
 * lists are function statics, built on first use and handed out by reference.
 */
#include "Apps/TextEdit/FormatBar/FormatBarRules.h"

#include "Core/Localization/Localization.h"

#include <QLocale>

#include <cmath>

namespace FormatBarRules {

const QList<NamedColor> &colors()
{
    // The order is relied on: FormatBarModel::highlightMenu() drops the first three entries by
    // index.
    static const QList<NamedColor> list = {
        {QStringLiteral("Automatic"), QColor()},
        {textKey(QStringLiteral("Black")), QColor(0, 0, 0)},
        {textKey(QStringLiteral("White")), QColor(255, 255, 255)},
        {QStringLiteral("Grey"), QColor(142, 142, 147)},
        {QStringLiteral("Red"), QColor(255, 59, 48)},
        {QStringLiteral("Orange"), QColor(255, 149, 0)},
        {QStringLiteral("Yellow"), QColor(255, 204, 0)},
        {QStringLiteral("Green"), QColor(52, 199, 89)},
        {QStringLiteral("Blue"), QColor(0, 122, 255)},
        {QStringLiteral("Purple"), QColor(175, 82, 222)},
    };
    return list;
}

const QList<double> &sizes()
{
    static const QList<double> list = {9, 10, 11, 12, 13, 14, 18, 24, 36, 48, 64, 72};
    return list;
}

const QList<double> &lineSpacings()
{
    static const QList<double> list = {1.0, 1.15, 1.5, 2.0};
    return list;
}

SizeCommit commitSize(const QString &typed, double current)
{
    qsizetype start = 0;
    qsizetype end = typed.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(typed.at(start)))
        ++start;
    while (end > start && blank(typed.at(end - 1)))
        --end;
    bool ok = false;
    // The C locale keeps the decimal point a dot whatever the system language. It also accepts
    // "inf" and "nan", which the next check turns away.
    const double value = QLocale::c().toDouble(QStringView(typed).mid(start, end - start), &ok);
    // With current 12, "12.5" is sent, but "12.005" is within 0.01 and sends nothing; both stay in
    // the field as typed.
    if (ok && std::isfinite(value) && value > 0)
        return {std::abs(value - current) > 0.01 ? std::optional<double>(value) : std::nullopt, std::nullopt};
    // The fraction is cut, not rounded: with current 12.5, "abc" resets the field to "12".
    return {std::nullopt, QString::number(qint64(current))};
}

QString sizeText(double size, bool firstShown)
{
    // A size of 12.5 gives "12" when first shown and "12.5" afterwards.
    if (firstShown || size == std::floor(size))
        return QString::number(qint64(size));
    return QString::asprintf("%.1f", size);
}

QString spacingText(double multiple)
{
    // One decimal would lose the 5 of 1.15, so that multiple alone gets two.
    return QString::asprintf(std::abs(multiple - 1.15) < 0.01 ? "%.2f" : "%.1f", multiple);
}

} // namespace FormatBarRules
