#pragma once

#include "Core/Regional/RegionalSettings.h"

#include <QDateTime>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The widgets' texts in one state of the effective regional settings: temperatures, hour labels
// and month names. A binding that reads the texts through a property is evaluated again when the
// settings change.
class WidgetTexts
{
    Q_GADGET
    QML_VALUE_TYPE(widgetTexts)

public:
    WidgetTexts() = default;
    explicit WidgetTexts(RegionalSettings formats);

    // A whole number of degrees in the temperature unit, halves away from zero: "-1°", "68°".
    Q_INVOKABLE QString degrees(double celsius) const;
    Q_INVOKABLE QString hour(const QDateTime &date) const;
    Q_INVOKABLE QString monthName(const QDateTime &date) const;

    static QString degrees(double celsius, bool fahrenheit);

private:
    // None until the widgets know the system: every text is empty then.
    std::optional<RegionalSettings> m_formats;
};
