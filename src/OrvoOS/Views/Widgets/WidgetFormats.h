#pragma once

#include "Views/Widgets/WidgetTexts.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class SystemState;

// The widgets' texts in the effective regional settings (the regional choices with the system's
// 24-hour setting), renewed whenever those settings change.
class WidgetFormats : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SystemState *system READ system WRITE setSystem NOTIFY systemChanged)
    Q_PROPERTY(WidgetTexts texts READ texts NOTIFY textsChanged)

public:
    explicit WidgetFormats(QObject *parent = nullptr);

    SystemState *system() const { return m_system; }
    void setSystem(SystemState *system);
    WidgetTexts texts() const;

Q_SIGNALS:
    void systemChanged();
    void textsChanged();

private:
    QPointer<SystemState> m_system;
};
