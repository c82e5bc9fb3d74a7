#pragma once

#include "Platform/NetworkReachability.h"

// Reachability that changes only when told; for tests and the tour.
class NetworkReachabilityFake final : public NetworkReachability
{
    Q_OBJECT

public:
    using NetworkReachability::NetworkReachability;

    Reachability reachability() const override { return m_value; }

    void set(Reachability value)
    {
        m_value = value;
        Q_EMIT reachabilityChanged(value);
    }

private:
    Reachability m_value = Reachability::Unknown;
};
