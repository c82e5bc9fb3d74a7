#pragma once

#include "Core/Motion/Spring.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The springs of Explorer's views: in the tab strip a new chip growing in, a closed one shrinking
// away, chips moving aside while one is dragged and the dragged chip settling into its slot; the
// start page's tiles; the toolbar making room for the Downloads button. Read in QML as
// ExplorerSprings.chipShift and handed to SpringNumberAnimation, as the presets of Springs are.
class ExplorerSprings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Spring chipAppear MEMBER m_chipAppear CONSTANT)
    Q_PROPERTY(Spring chipRemove MEMBER m_chipRemove CONSTANT)
    Q_PROPERTY(Spring chipShift MEMBER m_chipShift CONSTANT)
    Q_PROPERTY(Spring chipSettle MEMBER m_chipSettle CONSTANT)
    Q_PROPERTY(Spring favorites MEMBER m_favorites CONSTANT)
    Q_PROPERTY(Spring downloadsButton MEMBER m_downloadsButton CONSTANT)

public:
    static ExplorerSprings *create(QQmlEngine *, QJSEngine *);

private:
    ExplorerSprings() = default;

    Spring m_chipAppear{0.23, 0.82};
    Spring m_chipRemove{0.23, 0.85};
    Spring m_chipShift{0.2, 0.8};
    Spring m_chipSettle{0.18, 0.85};
    Spring m_favorites{0.2, 0.85};
    Spring m_downloadsButton{0.25, 0.85};
};
