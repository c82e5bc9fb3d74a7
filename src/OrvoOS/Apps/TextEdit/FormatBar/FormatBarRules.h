#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// The format bar's rules that need no view: its colours, sizes and spacings, the size field's
// commit and how numbers are shown.
namespace FormatBarRules {

struct NamedColor
{
    QString name;
    // Invalid for "Automatic", the text colour of the appearance.
    QColor color;
};

// Automatic, Black, White, then the seven system colours from Grey to Purple.
const QList<NamedColor> &colors();
const QList<double> &sizes();
const QList<double> &lineSpacings();
// The highlight's opacity over the text.
constexpr double kHighlightAlpha = 0.45;

struct SizeCommit
{
    // The size to send to the controller; none sends nothing.
    std::optional<double> send;
    // What the field shows afterwards; none leaves it as typed.
    std::optional<QString> field;
};
// The field's text committed while the selection's size is current: a positive number further
// than 0.01 from it is sent; anything else that is not a positive number resets the field.
SizeCommit commitSize(const QString &typed, double current);

// The size as the field shows it: cut to a whole number when the bar first shows it, else whole
// numbers as digits and others with one decimal.
QString sizeText(double size, bool firstShown);
// 1.15 with two decimals, any other multiple with one.
QString spacingText(double multiple);

} // namespace FormatBarRules
