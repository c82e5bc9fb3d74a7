#pragma once

#include <QObject>

// Whether the floating update progress window is open. Only the update's own steps open it and
// only its buttons, its title bar and the update's steps close it.
class UpdateProgressPanel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)

public:
    using QObject::QObject;

    bool isShown() const { return m_shown; }
    // Opens the window, or brings the open one to the front.
    Q_INVOKABLE void show();
    Q_INVOKABLE void close();

Q_SIGNALS:
    void shownChanged();
    void raiseRequested();

private:
    bool m_shown = false;
};
