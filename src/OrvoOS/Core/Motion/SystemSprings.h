/*
 * Holds a fixed table of spring values for QML. An engine gets the object through create(), and
 * each property then reads straight from the private member behind it. The properties are CONSTANT
 * and have no change signal, so a member altered after construction would not reach bindings that
 * had already read it.
 */
#pragma once

#include "Core/Motion/Spring.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The springs of the system around the apps: windows opening and snapping, the desktop, the menu
// bar, banners and the power phases. Read in QML as SystemSprings.windowLaunch and handed to
// SpringNumberAnimation, as the presets of Springs are.
class SystemSprings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Spring windowLaunch MEMBER m_windowLaunch CONSTANT)
    Q_PROPERTY(Spring windowChrome MEMBER m_windowChrome CONSTANT)
    Q_PROPERTY(Spring snapPreview MEMBER m_snapPreview CONSTANT)
    Q_PROPERTY(Spring tilePanel MEMBER m_tilePanel CONSTANT)
    Q_PROPERTY(Spring confirmDialog MEMBER m_confirmDialog CONSTANT)
    Q_PROPERTY(Spring desktopMarqueeFade MEMBER m_desktopMarqueeFade CONSTANT)
    Q_PROPERTY(Spring desktopIconPlace MEMBER m_desktopIconPlace CONSTANT)
    Q_PROPERTY(Spring searchDimmer MEMBER m_searchDimmer CONSTANT)
    Q_PROPERTY(Spring searchDimmerReduced MEMBER m_searchDimmerReduced CONSTANT)
    Q_PROPERTY(Spring menuBarReveal MEMBER m_menuBarReveal CONSTANT)
    Q_PROPERTY(Spring menuBarAppChange MEMBER m_menuBarAppChange CONSTANT)
    Q_PROPERTY(Spring bannerHover MEMBER m_bannerHover CONSTANT)
    Q_PROPERTY(Spring bannerSettle MEMBER m_bannerSettle CONSTANT)
    Q_PROPERTY(Spring powerPhase MEMBER m_powerPhase CONSTANT)
    Q_PROPERTY(Spring powerOffHint MEMBER m_powerOffHint CONSTANT)
    Q_PROPERTY(Spring bootLogo MEMBER m_bootLogo CONSTANT)
    Q_PROPERTY(Spring bootProgressIn MEMBER m_bootProgressIn CONSTANT)
    Q_PROPERTY(Spring bootProgressOut MEMBER m_bootProgressOut CONSTANT)
    Q_PROPERTY(Spring bootProgressFill MEMBER m_bootProgressFill CONSTANT)

public:
    static SystemSprings *create(QQmlEngine *, QJSEngine *);

private:
    // Private so that QML has to go through create(): it prefers a public default constructor, and
    // each engine would then build its own copy.
    SystemSprings() = default;

    // Response in seconds comes first, then damping fraction; both are doubles, so a swapped pair
    // still compiles. At 0.84 the motion runs slightly past its target, at 1 it does not.
    Spring m_windowLaunch{0.29, 0.84};
    Spring m_windowChrome{0.2, 1};
    Spring m_snapPreview{0.22, 1};
    Spring m_tilePanel{0.15, 1};
    Spring m_confirmDialog{0.21, 0.82};
    Spring m_desktopMarqueeFade{0.2, 1};
    Spring m_desktopIconPlace{0.2, 0.85};
    // The same pair as searchReveal in PanelSprings; changing one does not change the other.
    Spring m_searchDimmer{0.27, 0.8};
    Spring m_searchDimmerReduced{0.2, 1};
    Spring m_menuBarReveal{0.23, 0.88};
    Spring m_menuBarAppChange{0.23, 0.85};
    Spring m_bannerHover{0.2, 0.8};
    Spring m_bannerSettle{0.29, 0.9};
    Spring m_powerPhase{0.39, 1};
    Spring m_powerOffHint{1.2, 1};
    Spring m_bootLogo{1.6, 1};
    Spring m_bootProgressIn{0.2, 1};
    Spring m_bootProgressOut{0.26, 1};
    Spring m_bootProgressFill{2.0, 1};
};
