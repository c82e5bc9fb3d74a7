#include "Model/SystemState/SystemState.h"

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

QList<AppID> SystemState::loadDockOrder(UserDefaults &defaults)
{
    const QList<AppID> stored = storedApps(defaults, kDockOrder);
    const QStringList allRaw = AppIDs::rawValues(AppIDs::allCases());
    const bool knownStored = defaults.contains(kDockKnownApps);
    const QStringList known = knownStored ? storedStrings(defaults, kDockKnownApps) : allRaw;
    // Everything known now is known from here on, so a removed app stays removed.
    defaults.set(kDockKnownApps, allRaw);

    QList<AppID> order{AppID::spotlight, AppID::files};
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

QList<AppID> SystemState::loadSpotlightOrder(UserDefaults &defaults)
{
    const QList<AppID> windowApps = AppIDs::windowApps();
    QList<AppID> order;
    for (AppID app : storedApps(defaults, kSpotlightOrder)) {
        if (windowApps.contains(app) && !order.contains(app))
            order.append(app);
    }
    for (AppID app : windowApps) {
        if (!order.contains(app))
            order.append(app);
    }
    return order;
}

void SystemState::setDockOrder(const QList<AppID> &value)
{
    m_defaults.set(kDockOrder, AppIDs::rawValues(value));
    assign(m_dockOrder, value, &SystemState::dockOrderChanged);
}

void SystemState::setDockOrderRaw(const QStringList &raw)
{
    setDockOrder(appsFromRaw(raw));
}

void SystemState::setSpotlightOrder(const QList<AppID> &value)
{
    m_defaults.set(kSpotlightOrder, AppIDs::rawValues(value));
    assign(m_spotlightOrder, value, &SystemState::spotlightOrderChanged);
}

void SystemState::setSpotlightOrderRaw(const QStringList &raw)
{
    setSpotlightOrder(appsFromRaw(raw));
}

void SystemState::setDockIconFrames(const QHash<AppID, QRectF> &frames)
{
    if (frames == m_dockIconFrames)
        return;
    m_dockIconFrames = frames;
    Q_EMIT dockIconFramesChanged();
}

QVariantMap SystemState::dockIconFramesMap() const
{
    QVariantMap map;
    for (auto it = m_dockIconFrames.cbegin(); it != m_dockIconFrames.cend(); ++it)
        map.insert(AppIDs::rawValue(it.key()), it.value());
    return map;
}

void SystemState::setDockIconFramesMap(const QVariantMap &frames)
{
    QHash<AppID, QRectF> parsed;
    for (auto it = frames.cbegin(); it != frames.cend(); ++it) {
        if (const auto app = AppIDs::fromRawValue(it.key()))
            parsed.insert(*app, it.value().toRectF());
    }
    setDockIconFrames(parsed);
}

std::optional<QRectF> SystemState::dockArea() const
{
    return WindowGeometry::dockArea(m_dockIconFrames);
}

QRectF SystemState::dockIconRect(AppID app) const
{
    const auto frame = m_dockIconFrames.constFind(app);
    return WindowGeometry::dockIconRect(
        frame == m_dockIconFrames.cend() ? std::nullopt : std::optional<QRectF>(*frame), m_desktopSize);
}

void SystemState::pinToDock(AppID app, double x)
{
    if (m_dockOrder.contains(app))
        return;
    QList<AppID> order = m_dockOrder;
    const int index = std::min(WindowGeometry::pinIndex(order, m_dockIconFrames, x), int(order.size()));
    order.insert(index, app);
    setDockOrder(order);
}
