#pragma once

#include "Core/Motion/Spring.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The springs the interface moves with, named by what they move. QML reads them from the
// singleton Springs and hands them to SpringNumberAnimation or SpringColorAnimation:
//   Behavior on opacity { SpringNumberAnimation { spring: Springs.controlHighlight } }
// Springs that follow a preference (reduced motion, the overlay or banner in play) come from the
// system store instead.
class Springs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Controls and menus: highlights, fades and the menu bar's dropdowns.
    Q_PROPERTY(Spring controlHighlight MEMBER m_controlHighlight CONSTANT)
    Q_PROPERTY(Spring submenuFade MEMBER m_submenuFade CONSTANT)
    Q_PROPERTY(Spring switchToggle MEMBER m_switchToggle CONSTANT)
    Q_PROPERTY(Spring switchPress MEMBER m_switchPress CONSTANT)
    Q_PROPERTY(Spring segmentedIndicator MEMBER m_segmentedIndicator CONSTANT)
    Q_PROPERTY(Spring radioDot MEMBER m_radioDot CONSTANT)
    Q_PROPERTY(Spring tagDotHover MEMBER m_tagDotHover CONSTANT)
    Q_PROPERTY(Spring selectionFade MEMBER m_selectionFade CONSTANT)
    Q_PROPERTY(Spring sheet MEMBER m_sheet CONSTANT)
    Q_PROPERTY(Spring pinnedBar MEMBER m_pinnedBar CONSTANT)
    Q_PROPERTY(Spring subpageBar MEMBER m_subpageBar CONSTANT)
    // The panels over a window's content coming and going: Get Info, Quick Look, a tag's rename.
    Q_PROPERTY(Spring itemPanel MEMBER m_itemPanel CONSTANT)
    // The blink of a sidebar row about to open under a drag.
    Q_PROPERTY(Spring springLoadFlash MEMBER m_springLoadFlash CONSTANT)

public:
    static Springs *create(QQmlEngine *, QJSEngine *);

private:
    Springs() = default;

    Spring m_controlHighlight{0.12, 1};
    Spring m_submenuFade{0.1, 1};
    Spring m_switchToggle{0.3, 0.72};
    Spring m_switchPress{0.2, 0.7};
    Spring m_segmentedIndicator{0.3, 0.8};
    Spring m_radioDot{0.22, 0.7};
    Spring m_tagDotHover{0.14, 0.6};
    Spring m_selectionFade{0.13, 1};
    Spring m_sheet{0.3, 0.86};
    Spring m_pinnedBar{0.2, 1};
    Spring m_subpageBar{0.13, 1};
    Spring m_itemPanel{0.2, 0.86};
    Spring m_springLoadFlash{0.08, 1};
};
