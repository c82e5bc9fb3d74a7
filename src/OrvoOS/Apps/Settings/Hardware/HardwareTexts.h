#pragma once

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// What the Battery and Displays panes show of the host's hardware.
namespace HardwareTexts {

// The share of the level bar that is filled, 0 to 1; levels outside 0…100 are held to the ends.
double batteryFill(int level);
// Red at 20 % and below, green above.
bool batteryLow(int level);
// "1512 × 982 (looks like), 3024 × 1964 pixels": each number truncated, the pixels after
// multiplying by the scale.
QString resolution(const QSizeF &points, double scale);
// "60 Hz" in the interface language; the rate truncated to whole hertz.
QString refreshRate(double hertz);
// A screen's name as a person knows it: the maker and model it reports; without them, "Built-in
// Display" for a laptop's panel (by its connector) and "Display" for any other.
QString displayName(const QString &connector, const QString &manufacturer, const QString &model);
// "Yes (up to 16× SDR brightness)" above a headroom of 1, else "No".
QString hdr(double headroom);

} // namespace HardwareTexts

// The same for QML, with the screens as the platform lists them now.
class HardwarePaneTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static double batteryFill(int level) { return HardwareTexts::batteryFill(level); }
    Q_INVOKABLE static bool batteryLow(int level) { return HardwareTexts::batteryLow(level); }
    // One {display, resolution, refreshRate, hdr, colour} per screen, the first (main) one first.
    Q_INVOKABLE static QVariantList screens();
};
