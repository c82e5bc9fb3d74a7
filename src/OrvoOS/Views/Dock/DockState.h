#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Dock state shared by the Dock and its backdrop: the icon size when the current divider drag
// began. While a drag is under way both apply their changes without animation.
class DockState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool resizing READ resizing NOTIFY resizeStartChanged)
    Q_PROPERTY(double resizeStart READ resizeStart NOTIFY resizeStartChanged)

public:
    static DockState &shared();
    static DockState *create(QQmlEngine *, QJSEngine *);

    bool resizing() const { return m_resizing; }
    double resizeStart() const { return m_resizeStart; }
    void beginResize(double iconSize);
    void endResize();

Q_SIGNALS:
    void resizeStartChanged();

private:
    DockState() = default;

    bool m_resizing = false;
    double m_resizeStart = 0;
};
