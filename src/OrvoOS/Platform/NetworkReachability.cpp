#include "Platform/NetworkReachability.h"

NetworkReachabilityHost::NetworkReachabilityHost(QObject *parent)
    : NetworkReachability(parent)
{
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
            &NetworkReachability::reachabilityChanged);
}

NetworkReachability::Reachability NetworkReachabilityHost::reachability() const
{
    const QNetworkInformation *info = QNetworkInformation::instance();
    return info ? info->reachability() : Reachability::Unknown;
}

#include "moc_NetworkReachability.cpp"
