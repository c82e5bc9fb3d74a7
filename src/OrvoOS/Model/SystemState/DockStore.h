#pragma once

#include "Core/Clock/Clock.h"
#include "Model/AppID.h"

#include <QHash>
#include <QObject>
#include <QRectF>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class Preferences;

// The Dock as the system sees it: the icon frames the Dock reports, the area they cover, pinning
// apps into the Dock order, and the swallow animation that plays while windows fold into it. Its
// delayed stages each check a token when they run instead of being cancelled.
class DockStore : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

    // App raw value → icon frame in screen coordinates, reported by the Dock.
    Q_PROPERTY(QVariantMap dockIconFrames READ dockIconFramesMap WRITE setDockIconFramesMap NOTIFY dockIconFramesChanged)
    Q_PROPERTY(bool hasDockArea READ hasDockArea NOTIFY dockIconFramesChanged)
    Q_PROPERTY(QRectF dockArea READ dockAreaOrNull NOTIFY dockIconFramesChanged)
    Q_PROPERTY(bool dockSwallowing READ dockSwallowing NOTIFY dockSwallowingChanged)
    Q_PROPERTY(bool dockBackdropMounted READ dockBackdropMounted NOTIFY dockBackdropMountedChanged)

public:
    // The swallow's stages run on the clock; pinning changes the preferences' Dock order.
    DockStore(Clock &clock, Preferences &preferences, QObject *parent = nullptr);

    QHash<AppID, QRectF> dockIconFrames() const { return m_dockIconFrames; }
    void setDockIconFrames(const QHash<AppID, QRectF> &frames);
    QVariantMap dockIconFramesMap() const;
    void setDockIconFramesMap(const QVariantMap &frames);
    std::optional<QRectF> dockArea() const;
    bool hasDockArea() const { return dockArea().has_value(); }
    QRectF dockAreaOrNull() const { return dockArea().value_or(QRectF()); }
    // Inserts an app into the Dock at the slot nearest screen x (spring 0.28 / 0.8).
    void pinToDock(AppID app, double x);
    Q_INVOKABLE void pinToDock(const QString &app, double x);

    bool dockSwallowing() const { return m_dockSwallowing; }
    bool dockBackdropMounted() const { return m_dockBackdropMounted; }
    // Windows fold into the Dock: the backdrop mounts, swallows at 0.14 s, settles at 0.38 s and
    // unmounts at 0.6 s; a later swallow starts over.
    void swallow();
    // A window opens: the swallow under way ends at once.
    void cancelSwallow();

Q_SIGNALS:
    void dockIconFramesChanged();
    void dockSwallowingChanged();
    void dockBackdropMountedChanged();

private:
    void setDockSwallowing(bool value);
    void setDockBackdropMounted(bool value);

    Clock &m_clock;
    Preferences &m_preferences;
    QHash<AppID, QRectF> m_dockIconFrames;
    bool m_dockSwallowing = false;
    bool m_dockBackdropMounted = false;
    int m_swallowToken = 0;
};
