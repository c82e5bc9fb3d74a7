/*
 * Keeps the Dock's icon size and the two app orders in memory, in step with their keys in the
 * defaults. The constructor fills the fields through the static loaders and emits nothing. Later
 * changes go through the setters, which write the key first and then update the field and signal
 * if the value differs. reload feeds freshly read values to those same setters, so it writes back
 * what it has normalized.
 */
#include "Model/SystemState/DockPreferences.h"

#include "Core/Properties/AssignChanged.h"
#include "Platform/UserDefaults.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
const QString kDockIconSize = QStringLiteral("dockIconSize");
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

constexpr double kDefaultDockIconSize = 46;
constexpr double kMinDockIconSize = 32;
constexpr double kMaxDockIconSize = 88;

// NaN would pass through std::clamp unchanged, since its comparisons with the limits are false, so
// callers must rule out non-finite values first.
double clampedIconSize(double value) { return std::clamp(value, kMinDockIconSize, kMaxDockIconSize); }

// A stored infinity or NaN is treated like a missing value: the constructor then takes the
// default, and reload keeps the current size.
std::optional<double> storedIconSize(const UserDefaults &defaults)
{
    const std::optional<double> value = defaults.doubleValue(kDockIconSize);
    if (value && std::isfinite(*value))
        return value;
    return std::nullopt;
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

// Out-of-range sizes are corrected only in memory here: a stored 100 gives 88 while the key still
// holds 100 until setDockIconSize runs.
DockPreferences::DockPreferences(UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_dockIconSize(clampedIconSize(storedIconSize(defaults).value_or(kDefaultDockIconSize)))
    , m_dockOrder(loadDockOrder(defaults))
    , m_spotlightOrder(loadSpotlightOrder(defaults))
{
}

QList<AppID> DockPreferences::loadDockOrder(UserDefaults &defaults)
{
    const QList<AppID> stored = storedApps(defaults, kDockOrder);
    const QStringList allRaw = AppIDs::rawValues(AppIDs::allCases());
    const bool knownStored = defaults.contains(kDockKnownApps);
    // The old known list has to be taken before the set below replaces it, because the last loop
    // compares against it to find added apps.
    const QStringList known = knownStored ? storedStrings(defaults, kDockKnownApps) : allRaw;
    // Everything known now is known from here on, so a removed app stays removed.
    defaults.set(kDockKnownApps, allRaw);

    QList<AppID> order{AppID::spotlight, AppID::files};
    // An empty Dock order can't be told from a missing one; both give the default apps.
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
        // An app the user took out is missing from the stored order but present in the known list,
        // so it is not brought back. Only an app absent from both joins.
        if (!known.contains(AppIDs::rawValue(app)) && !stored.contains(app) && !order.contains(app))
            order.append(app);
    }
    return order;
}

QList<AppID> DockPreferences::loadSpotlightOrder(UserDefaults &defaults)
{
    const QList<AppID> windowApps = AppIDs::windowApps();
    QList<AppID> order;
    for (AppID app : storedApps(defaults, kSpotlightOrder)) {
        // Drops stored apps that no longer have a window, and repeats: the first position of an
        // app counts.
        if (windowApps.contains(app) && !order.contains(app))
            order.append(app);
    }
    for (AppID app : windowApps) {
        if (!order.contains(app))
            order.append(app);
    }
    return order;
}

void DockPreferences::setDockIconSize(double value)
{
    // Returns before the write, so a bad value changes neither the key nor the field.
    if (!std::isfinite(value))
        return;
    const double size = clampedIconSize(value);
    m_defaults.set(kDockIconSize, size);
    // qFuzzyCompare is relative and unreliable near zero, hence the usual shift by 1.0. A
    // difference of mere rounding leaves the field alone and emits nothing.
    if (qFuzzyCompare(1.0 + m_dockIconSize, 1.0 + size))
        return;
    m_dockIconSize = size;
    Q_EMIT dockIconSizeChanged();
}

void DockPreferences::setDockOrder(const QList<AppID> &value)
{
    // Written before the signal, so a slot that reads the defaults already finds the new order.
    m_defaults.set(kDockOrder, AppIDs::rawValues(value));
    if (assignChanged(m_dockOrder, value))
        Q_EMIT dockOrderChanged();
}

void DockPreferences::setDockOrderRaw(const QStringList &raw)
{
    setDockOrder(appsFromRaw(raw));
}

void DockPreferences::setSpotlightOrder(const QList<AppID> &value)
{
    m_defaults.set(kSpotlightOrder, AppIDs::rawValues(value));
    if (assignChanged(m_spotlightOrder, value))
        Q_EMIT spotlightOrderChanged();
}

void DockPreferences::setSpotlightOrderRaw(const QStringList &raw)
{
    setSpotlightOrder(appsFromRaw(raw));
}

void DockPreferences::reload()
{
    if (const auto value = storedIconSize(m_defaults))
        setDockIconSize(*value);
    // Passing through the setter stores the completed list: a synced order of just explorer is
    // written back as spotlight, files, explorer, plus any newly added Dock apps.
    setDockOrder(loadDockOrder(m_defaults));
}

#include "moc_DockPreferences.cpp"
