#pragma once

#include <QDBusConnection>
#include <QNetworkInformation>
#include <QObject>

// The host's network reachability, in QNetworkInformation's terms.
class NetworkReachability : public QObject
{
    Q_OBJECT

public:
    using Reachability = QNetworkInformation::Reachability;

    explicit NetworkReachability(QObject *parent = nullptr) : QObject(parent) {}

    virtual Reachability reachability() const = 0;

Q_SIGNALS:
    void reachabilityChanged(QNetworkInformation::Reachability reachability);
};

// NetworkManager's global state, asked once without waiting and then followed through its
// StateChanged signal. Qt's own backend asks with blocking calls, which hold the start for as long
// as a NetworkManager that never answers keeps it waiting. Unknown until NetworkManager answers,
// and for good where it never does.
class NetworkReachabilityHost final : public NetworkReachability
{
    Q_OBJECT

public:
    static constexpr int kCallTimeoutMs = 5000;

    // Over the system bus.
    explicit NetworkReachabilityHost(QObject *parent = nullptr);
    explicit NetworkReachabilityHost(const QDBusConnection &bus, QObject *parent = nullptr);

    Reachability reachability() const override { return m_reachability; }

    // NetworkManager's NMState as reachability.
    static Reachability fromState(uint state);

private Q_SLOTS:
    void stateChanged(uint state);

private:
    void set(Reachability reachability);

    QDBusConnection m_bus;
    Reachability m_reachability = Reachability::Unknown;
    bool m_followed = false;
};
