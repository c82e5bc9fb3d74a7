/*
 * Loads and saves two app orders, the Dock's and the Search grid's, as arrays of raw names in the
 * defaults. Each loader turns names into apps, drops the names it can't match, and appends an app
 * only if the list lacks it, so the result holds no duplicates. The setters write their key and
 * then pass the list to assign with the change signal; the raw variants convert names first and go
 * through the same setters.
 */
#include "Model/SystemState/Preferences.h"

#include "Platform/UserDefaults.h"

namespace {
const QString kDockOrder = QStringLiteral("dockOrder");
const QString kDockKnownApps = QStringLiteral("dockKnownApps");
const QString kSpotlightOrder = QStringLiteral("spotlightOrder");

// The strings of a stored array, in order; entries of other types are skipped.
QStringList storedStrings(const UserDefaults &defaults, const QString &key)
{
    QStringList strings;
    for (const QVariant &item : defaults.arrayValue(key).value_or(QVariantList())) {
        if (item.typeId() == QMetaType::QString)
            strings.append(item.toString());
    }
    return strings;
}

QList<AppID> storedApps(const UserDefaults &defaults, const QString &key)
{
    QList<AppID> apps;
    for (const QString &raw : storedStrings(defaults, key)) {
        if (const auto app = AppIDs::fromRawValue(raw))
            apps.append(*app);
    }
    return apps;
}

QList<AppID> appsFromRaw(const QStringList &raw)
{
    QList<AppID> apps;
    for (const QString &name : raw) {
        if (const auto app = AppIDs::fromRawValue(name))
            apps.append(*app);
    }
    return apps;
}
}

QList<AppID> Preferences::loadDockOrder(UserDefaults &defaults)
{
    const QList<AppID> stored = storedApps(defaults, kDockOrder);
    const QStringList allRaw = AppIDs::rawValues(AppIDs::allCases());
    const bool knownStored = defaults.contains(kDockKnownApps);
    // Read before the key is overwritten below, or no app would ever count as new. With no known
    // list stored, every current app counts as known, so nothing is appended to a stored order.
    const QStringList known = knownStored ? storedStrings(defaults, kDockKnownApps) : allRaw;
    // Everything known now is known from here on, so a removed app stays removed.
    defaults.set(kDockKnownApps, allRaw);

    // These two lead every Dock order, and the contains checks skip them later: stored explorer,
    // files gives spotlight, files, explorer.
    QList<AppID> order{AppID::spotlight, AppID::files};
    // Also taken when the array is there but none of its entries names an app.
    if (stored.isEmpty()) {
        for (AppID app : AppIDs::dockApps()) {
            if (!order.contains(app))
                order.append(app);
        }
        return order;
    }
    for (AppID app : stored) {
        if (!order.contains(app))
            order.append(app);
    }
    // Apps a newer version added join once, at the end.
    for (AppID app : AppIDs::dockApps()) {
        if (!known.contains(AppIDs::rawValue(app)) && !stored.contains(app) && !order.contains(app))
            order.append(app);
    }
    return order;
}

QList<AppID> Preferences::loadSpotlightOrder(UserDefaults &defaults)
{
    const QList<AppID> windowApps = AppIDs::windowApps();
    QList<AppID> order;
    for (AppID app : storedApps(defaults, kSpotlightOrder)) {
        if (windowApps.contains(app) && !order.contains(app))
            order.append(app);
    }
    // Window apps the stored order lacks follow in their default sequence, so none is left out of
    // the grid.
    for (AppID app : windowApps) {
        if (!order.contains(app))
            order.append(app);
    }
    return order;
}

void Preferences::setDockOrder(const QList<AppID> &value)
{
    m_defaults.set(kDockOrder, AppIDs::rawValues(value));
    assign(m_dockOrder, value, &Preferences::dockOrderChanged);
}

void Preferences::setDockOrderRaw(const QStringList &raw)
{
    setDockOrder(appsFromRaw(raw));
}

void Preferences::setSpotlightOrder(const QList<AppID> &value)
{
    m_defaults.set(kSpotlightOrder, AppIDs::rawValues(value));
    assign(m_spotlightOrder, value, &Preferences::spotlightOrderChanged);
}

void Preferences::setSpotlightOrderRaw(const QStringList &raw)
{
    setSpotlightOrder(appsFromRaw(raw));
}
