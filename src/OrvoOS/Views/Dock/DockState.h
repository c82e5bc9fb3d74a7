#pragma once

#include <QObject>

// Dock state shared by the Dock and its backdrop: the icon size when the current divider drag
// began. While a drag is under way both apply their changes without animation.
class DockState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool resizing READ resizing NOTIFY resizeStartChanged)
    Q_PROPERTY(double resizeStart READ resizeStart NOTIFY resizeStartChanged)

public:
    explicit DockState(QObject *parent = nullptr);

    bool resizing() const { return m_resizing; }
    double resizeStart() const { return m_resizeStart; }
    void beginResize(double iconSize);
    void endResize();

Q_SIGNALS:
    void resizeStartChanged();

private:
    bool m_resizing = false;
    double m_resizeStart = 0;
};
