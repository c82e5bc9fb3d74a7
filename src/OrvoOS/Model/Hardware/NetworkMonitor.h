#pragma once

#include "Platform/NetworkReachability.h"

#include <QObject>

// Whether the host is online. Until the host reports otherwise, and whenever it cannot tell, the
// host counts as online.
class NetworkMonitor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isOnline READ isOnline NOTIFY isOnlineChanged)

public:
    explicit NetworkMonitor(NetworkReachability &source, QObject *parent = nullptr);

    bool isOnline() const { return m_isOnline; }

    // Offline only when the host says it has no network or no route beyond the local link.
    static bool countsAsOnline(NetworkReachability::Reachability reachability);

Q_SIGNALS:
    void isOnlineChanged();

private:
    void update(NetworkReachability::Reachability reachability);

    bool m_isOnline = true;
};
