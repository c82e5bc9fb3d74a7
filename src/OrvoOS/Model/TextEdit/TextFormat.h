#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The formatting of the selection, as the format bar and the Format menu show it. An invalid colour
// is the automatic text colour, which follows the appearance.
struct TextFormat
{
    Q_GADGET
    QML_VALUE_TYPE(textFormat)
    Q_PROPERTY(QString family MEMBER family)
    Q_PROPERTY(QString face MEMBER face)
    Q_PROPERTY(double size MEMBER size)
    Q_PROPERTY(bool bold MEMBER bold)
    Q_PROPERTY(bool italic MEMBER italic)
    Q_PROPERTY(bool underline MEMBER underline)
    Q_PROPERTY(bool strike MEMBER strike)
    Q_PROPERTY(Alignment alignment MEMBER alignment)
    Q_PROPERTY(double lineSpacing MEMBER lineSpacing)
    Q_PROPERTY(QColor color MEMBER color)

public:
    enum class Alignment { left, center, right, justified };
    Q_ENUM(Alignment)

    QString family = QStringLiteral("Helvetica");
    QString face = QStringLiteral("Regular");
    double size = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    Alignment alignment = Alignment::left;
    double lineSpacing = 1.0;
    QColor color;

    bool operator==(const TextFormat &) const = default;
};
