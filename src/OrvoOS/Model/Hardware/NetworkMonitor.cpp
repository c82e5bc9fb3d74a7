#include "Model/Hardware/NetworkMonitor.h"

#include <QQmlEngine>

NetworkMonitor::NetworkMonitor(NetworkReachability *source, QObject *parent)
    : QObject(parent)
{
    NetworkReachability &reachability = source ? *source : NetworkReachability::host();
    connect(&reachability, &NetworkReachability::reachabilityChanged, this, &NetworkMonitor::update);
    update(reachability.reachability());
}

NetworkMonitor &NetworkMonitor::shared()
{
    static NetworkMonitor *instance = new NetworkMonitor;
    return *instance;
}

NetworkMonitor *NetworkMonitor::create(QQmlEngine *, QJSEngine *)
{
    NetworkMonitor *monitor = &shared();
    QQmlEngine::setObjectOwnership(monitor, QQmlEngine::CppOwnership);
    return monitor;
}

bool NetworkMonitor::countsAsOnline(NetworkReachability::Reachability reachability)
{
    using R = NetworkReachability::Reachability;
    return reachability != R::Disconnected && reachability != R::Local;
}

void NetworkMonitor::update(NetworkReachability::Reachability reachability)
{
    const bool online = countsAsOnline(reachability);
    if (online == m_isOnline)
        return;
    m_isOnline = online;
    Q_EMIT isOnlineChanged();
}
