#pragma once

#include "Core/Motion/Spring.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The springs of dragging things around the desktop: the Dock's slots, its drag ghost and Trash,
// and the folders that take dropped files. Read in QML as DockSprings.slotShift and handed to
// SpringNumberAnimation, as the presets of Springs are.
class DockSprings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Spring slotShift MEMBER m_slotShift CONSTANT)
    Q_PROPERTY(Spring ghostSettle MEMBER m_ghostSettle CONSTANT)
    Q_PROPERTY(Spring removeLabel MEMBER m_removeLabel CONSTANT)
    Q_PROPERTY(Spring parallax MEMBER m_parallax CONSTANT)
    Q_PROPERTY(Spring trashScale MEMBER m_trashScale CONSTANT)
    Q_PROPERTY(Spring dropBounce MEMBER m_dropBounce CONSTANT)
    Q_PROPERTY(Spring dropSettle MEMBER m_dropSettle CONSTANT)
    Q_PROPERTY(Spring dropAbsorb MEMBER m_dropAbsorb CONSTANT)

public:
    static DockSprings *create(QQmlEngine *, QJSEngine *);

private:
    DockSprings() = default;

    Spring m_slotShift{0.2, 0.8};
    Spring m_ghostSettle{0.18, 0.85};
    Spring m_removeLabel{0.22, 0.8};
    Spring m_parallax{0.2, 0.7};
    Spring m_trashScale{0.2, 0.65};
    Spring m_dropBounce{0.14, 0.5};
    Spring m_dropSettle{0.2, 0.6};
    Spring m_dropAbsorb{0.21, 1};
};
