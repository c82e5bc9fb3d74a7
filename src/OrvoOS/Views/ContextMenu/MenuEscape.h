#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// While enabled, Escape belongs to the open menu: it comes here before any shortcut or focused
// field sees it.
class MenuEscape : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)

public:
    using QObject::QObject;
    ~MenuEscape() override;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

Q_SIGNALS:
    void enabledChanged();
    void escaped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_enabled = false;
};
