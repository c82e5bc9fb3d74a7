/*
 * Follows NetworkManager's state over D-Bus and translates it into Qt's reachability values. The
 * constructor subscribes to StateChanged and then asks for the State property asynchronously. Both
 * the reply and the signals end in set(), which stores the value and tells listeners. Once a
 * signal has arrived, m_followed makes a later reply be dropped.
 */
#include "Platform/NetworkReachability.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

const QString kNetworkManager = QStringLiteral("org.freedesktop.NetworkManager");
const QString kNetworkManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");

} // namespace

NetworkReachabilityHost::NetworkReachabilityHost(QObject *parent)
    : NetworkReachabilityHost(QDBusConnection::systemBus(), parent)
{
}

NetworkReachabilityHost::NetworkReachabilityHost(const QDBusConnection &bus, QObject *parent)
    : NetworkReachability(parent), m_bus(bus)
{
    // Without a bus the value stays Unknown and no signal is ever emitted.
    if (!m_bus.isConnected())
        return;
    // Subscribing comes before asking, so a change between the question and its answer is not
    // missed.
    m_bus.connect(kNetworkManager, kNetworkManagerPath, kNetworkManager, QStringLiteral("StateChanged"), this, SLOT(stateChanged(uint)));
    QDBusMessage ask = QDBusMessage::createMethodCall(kNetworkManager, kNetworkManagerPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    ask << kNetworkManager << QStringLiteral("State");
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(ask, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        // A change signalled meanwhile is newer than this answer.
        if (reply.isValid() && !m_followed)
            set(fromState(reply.value().variant().toUInt()));
    });
}

NetworkReachability::Reachability NetworkReachabilityHost::fromState(uint state)
{
    switch (state) {
    case 10: // asleep: networking is off
    case 20: // disconnected
    case 30: // disconnecting
        return Reachability::Disconnected;
    case 50: return Reachability::Local;
    case 60: return Reachability::Site;
    case 70: return Reachability::Online;
    default: return Reachability::Unknown; // unknown, connecting
    }
}

void NetworkReachabilityHost::stateChanged(uint state)
{
    m_followed = true;
    set(fromState(state));
}

void NetworkReachabilityHost::set(Reachability reachability)
{
    // States that map to the same value are reported once: going from 20 to 30 emits nothing, as
    // both are Disconnected.
    if (reachability == m_reachability)
        return;
    // Stored before the signal, so a slot that calls reachability() reads the new value.
    m_reachability = reachability;
    Q_EMIT reachabilityChanged(reachability);
}

#include "moc_NetworkReachability.cpp"
