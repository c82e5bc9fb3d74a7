#pragma once

#include "Core/Motion/Spring.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The springs of the system panels over the desktop: Search, Control Center, the clipboard panel,
// the widgets panel and the sign-in panel. Read in QML as PanelSprings.controlCenterReveal and
// handed to SpringNumberAnimation or SpringColorAnimation, as the presets of Springs are.
class PanelSprings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // With reduced motion a panel only fades, on this spring.
    Q_PROPERTY(Spring reducedMotion MEMBER m_reducedMotion CONSTANT)
    Q_PROPERTY(Spring searchReveal MEMBER m_searchReveal CONSTANT)
    Q_PROPERTY(Spring searchCellMove MEMBER m_searchCellMove CONSTANT)
    Q_PROPERTY(Spring searchDockHint MEMBER m_searchDockHint CONSTANT)
    Q_PROPERTY(Spring controlCenterReveal MEMBER m_controlCenterReveal CONSTANT)
    Q_PROPERTY(Spring controlCenterContent MEMBER m_controlCenterContent CONSTANT)
    Q_PROPERTY(Spring controlCenterPress MEMBER m_controlCenterPress CONSTANT)
    Q_PROPERTY(Spring controlCenterTileColor MEMBER m_controlCenterTileColor CONSTANT)
    Q_PROPERTY(Spring clipboardPanel MEMBER m_clipboardPanel CONSTANT)
    Q_PROPERTY(Spring widgetsPanel MEMBER m_widgetsPanel CONSTANT)
    Q_PROPERTY(Spring widgetsRow MEMBER m_widgetsRow CONSTANT)
    // The sign-in panel moving between its e-mail and code forms; Back moves it on its own spring.
    Q_PROPERTY(Spring signInStep MEMBER m_signInStep CONSTANT)
    Q_PROPERTY(Spring signInBack MEMBER m_signInBack CONSTANT)
    Q_PROPERTY(Spring signInPassword MEMBER m_signInPassword CONSTANT)

public:
    static PanelSprings *create(QQmlEngine *, QJSEngine *);

private:
    PanelSprings() = default;

    Spring m_reducedMotion{0.2, 1};
    Spring m_searchReveal{0.27, 0.8};
    Spring m_searchCellMove{0.2, 0.8};
    Spring m_searchDockHint{0.2, 1};
    Spring m_controlCenterReveal{0.25, 0.82};
    Spring m_controlCenterContent{0.29, 0.8};
    Spring m_controlCenterPress{0.2, 0.8};
    Spring m_controlCenterTileColor{0.23, 0.65};
    Spring m_clipboardPanel{0.2, 0.86};
    Spring m_widgetsPanel{0.46, 0.74};
    Spring m_widgetsRow{0.5, 0.72};
    Spring m_signInStep{0.32, 0.86};
    Spring m_signInBack{0.5, 1};
    Spring m_signInPassword{0.3, 0.85};
};
