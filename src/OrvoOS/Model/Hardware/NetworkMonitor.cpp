/*
 * Reduces the host's reachability to one online flag, updated from the source's signal and
 * signalled when it flips.
 */
#include "Model/Hardware/NetworkMonitor.h"

#include "Core/Properties/AssignChanged.h"

NetworkMonitor::NetworkMonitor(NetworkReachability &source, QObject *parent)
    : QObject(parent)
{
    // Connected before the first read, so a change that follows the read is not missed.
    connect(&source, &NetworkReachability::reachabilityChanged, this, &NetworkMonitor::update);
    update(source.reachability());
}

bool NetworkMonitor::countsAsOnline(NetworkReachability::Reachability reachability)
{
    using R = NetworkReachability::Reachability;
    // Every value but these two counts as online, including one added later.
    return reachability != R::Disconnected && reachability != R::Local;
}

void NetworkMonitor::update(NetworkReachability::Reachability reachability)
{
    const bool online = countsAsOnline(reachability);
    if (assignChanged(m_isOnline, online))
        Q_EMIT isOnlineChanged();
}

#include "moc_NetworkMonitor.cpp"
