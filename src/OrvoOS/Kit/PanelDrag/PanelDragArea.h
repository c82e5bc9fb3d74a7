#pragma once

#include "Kit/WindowChrome/WindowChrome.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class FrameReporter;

// Marks the area it covers as one from which a drag moves its window when that window is a file
// panel (such windows have no title bar). It reports its frame, in the window's coordinates, to
// the window's chrome and keeps it current while it or its ancestors move. It draws nothing and
// takes no input; place it filling a sidebar or toolbar, behind its controls:
//
//   Toolbar { PanelDragArea { anchors.fill: parent; z: -1 } ... }
class PanelDragArea : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PanelDragArea(QQuickItem *parent = nullptr);

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    // Follows the chrome the environment names and the window space it measures in.
    void followChrome();
    void report();
    void withdraw();

    FrameReporter *m_frame = nullptr;
    QPointer<WindowChrome> m_chrome;
};
