#pragma once

#include "Model/AppID.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class UserDefaults;

// Where the apps' icons sit: the Dock's icon size and order, and the order of the Search grid,
// each kept under its own key of the defaults. Every assignment writes its key, also of an equal
// value; observers are told only about a change.
class DockPreferences : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double dockIconSize READ dockIconSize WRITE setDockIconSize NOTIFY dockIconSizeChanged)
    Q_PROPERTY(QStringList dockOrder READ dockOrderRaw WRITE setDockOrderRaw NOTIFY dockOrderChanged)
    Q_PROPERTY(QStringList spotlightOrder READ spotlightOrderRaw WRITE setSpotlightOrderRaw NOTIFY spotlightOrderChanged)

public:
    // Reads the three from the defaults; rewrites "dockKnownApps".
    explicit DockPreferences(UserDefaults &defaults, QObject *parent = nullptr);

    // The Dock order from "dockOrder" and "dockKnownApps"; rewrites "dockKnownApps".
    static QList<AppID> loadDockOrder(UserDefaults &defaults);
    // The Search grid order from "spotlightOrder", completed with every window app.
    static QList<AppID> loadSpotlightOrder(UserDefaults &defaults);

    // Points, 32 to 88; values outside are clamped, a value that is no number is ignored.
    double dockIconSize() const { return m_dockIconSize; }
    void setDockIconSize(double value);
    QList<AppID> dockOrder() const { return m_dockOrder; }
    void setDockOrder(const QList<AppID> &value);
    QStringList dockOrderRaw() const { return AppIDs::rawValues(m_dockOrder); }
    // Names of no app are skipped.
    void setDockOrderRaw(const QStringList &raw);
    QList<AppID> spotlightOrder() const { return m_spotlightOrder; }
    void setSpotlightOrder(const QList<AppID> &value);
    QStringList spotlightOrderRaw() const { return AppIDs::rawValues(m_spotlightOrder); }
    void setSpotlightOrderRaw(const QStringList &raw);

    // Re-reads the icon size and the Dock order after preference sync changed the defaults.
    void reload();

Q_SIGNALS:
    void dockIconSizeChanged();
    void dockOrderChanged();
    void spotlightOrderChanged();

private:
    UserDefaults &m_defaults;
    double m_dockIconSize = 46;
    QList<AppID> m_dockOrder;
    QList<AppID> m_spotlightOrder;
};
