#pragma once

#include "Core/Motion/Spring.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The springs the interface moves with, named by what they move. QML reads them from the
// singleton Springs and hands them to SpringNumberAnimation or SpringColorAnimation:
//   Behavior on opacity { SpringNumberAnimation { spring: Springs.dockLabel } }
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
    // The blink of a sidebar row about to open under a drag.
    Q_PROPERTY(Spring springLoadFlash MEMBER m_springLoadFlash CONSTANT)
    // Windows.
    Q_PROPERTY(Spring windowLaunch MEMBER m_windowLaunch CONSTANT)
    Q_PROPERTY(Spring windowChrome MEMBER m_windowChrome CONSTANT)
    Q_PROPERTY(Spring snapPreview MEMBER m_snapPreview CONSTANT)
    Q_PROPERTY(Spring tilePanel MEMBER m_tilePanel CONSTANT)
    Q_PROPERTY(Spring confirmDialog MEMBER m_confirmDialog CONSTANT)
    // The desktop, the Dock, the menu bar and banners.
    Q_PROPERTY(Spring desktopMarqueeFade MEMBER m_desktopMarqueeFade CONSTANT)
    Q_PROPERTY(Spring desktopIconPlace MEMBER m_desktopIconPlace CONSTANT)
    Q_PROPERTY(Spring searchDimmer MEMBER m_searchDimmer CONSTANT)
    Q_PROPERTY(Spring searchDimmerReduced MEMBER m_searchDimmerReduced CONSTANT)
    Q_PROPERTY(Spring dockReveal MEMBER m_dockReveal CONSTANT)
    Q_PROPERTY(Spring dockLabel MEMBER m_dockLabel CONSTANT)
    Q_PROPERTY(Spring dockRunningDot MEMBER m_dockRunningDot CONSTANT)
    Q_PROPERTY(Spring menuBarReveal MEMBER m_menuBarReveal CONSTANT)
    Q_PROPERTY(Spring menuBarAppChange MEMBER m_menuBarAppChange CONSTANT)
    Q_PROPERTY(Spring bannerHover MEMBER m_bannerHover CONSTANT)
    Q_PROPERTY(Spring bannerSettle MEMBER m_bannerSettle CONSTANT)
    // Power: the boot screen, the phase changes and the power-off hint.
    Q_PROPERTY(Spring powerPhase MEMBER m_powerPhase CONSTANT)
    Q_PROPERTY(Spring powerOffHint MEMBER m_powerOffHint CONSTANT)
    Q_PROPERTY(Spring bootLogo MEMBER m_bootLogo CONSTANT)
    Q_PROPERTY(Spring bootFlash MEMBER m_bootFlash CONSTANT)
    Q_PROPERTY(Spring bootProgressIn MEMBER m_bootProgressIn CONSTANT)
    Q_PROPERTY(Spring bootProgressOut MEMBER m_bootProgressOut CONSTANT)
    Q_PROPERTY(Spring bootProgressFill MEMBER m_bootProgressFill CONSTANT)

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
    Spring m_springLoadFlash{0.08, 1};
    Spring m_windowLaunch{0.29, 0.84};
    Spring m_windowChrome{0.2, 1};
    Spring m_snapPreview{0.22, 1};
    Spring m_tilePanel{0.15, 1};
    Spring m_confirmDialog{0.21, 0.82};
    Spring m_desktopMarqueeFade{0.2, 1};
    Spring m_desktopIconPlace{0.2, 0.85};
    Spring m_searchDimmer{0.27, 0.8};
    Spring m_searchDimmerReduced{0.2, 1};
    Spring m_dockReveal{0.33, 0.85};
    Spring m_dockLabel{0.15, 1};
    Spring m_dockRunningDot{0.13, 1};
    Spring m_menuBarReveal{0.23, 0.88};
    Spring m_menuBarAppChange{0.23, 0.85};
    Spring m_bannerHover{0.2, 0.8};
    Spring m_bannerSettle{0.29, 0.9};
    Spring m_powerPhase{0.39, 1};
    Spring m_powerOffHint{1.2, 1};
    Spring m_bootLogo{1.6, 1};
    Spring m_bootFlash{0.26, 1};
    Spring m_bootProgressIn{0.2, 1};
    Spring m_bootProgressOut{0.26, 1};
    Spring m_bootProgressFill{2.0, 1};
};
