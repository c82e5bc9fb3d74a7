/*
 * Answers NetworkManager's requests for connection secrets over D-Bus out of m_secrets, a table in
 * memory keyed by connection uuid. The slots that read or change the table do so through
 * whenFromNetworkManager(), which holds back the reply, asks the bus who owns NetworkManager's
 * name and then runs the slot's real work with the verdict. A secret has to be handed to keep()
 * before GetSecrets can give it out. When NetworkManager asks for a new one instead, the uuid goes
 * into m_refused and stays there until keep() or forget() clears it.
 */
#include "Platform/Wifi/NetworkManagerSecretAgent.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>

namespace {

const QString kNetworkManager = QStringLiteral("org.freedesktop.NetworkManager");
const QString kNoSecrets = QStringLiteral("org.freedesktop.NetworkManager.SecretAgent.NoSecrets");
const QString kNotAuthorized = QStringLiteral("org.freedesktop.NetworkManager.SecretAgent.NotAuthorized");

// NetworkManager's GetSecrets flag: the secrets it has are wrong, ask for new ones.
constexpr uint kRequestNew = 0x2;

// A missing setting or property gives an empty string, not an error.
QString uuidOf(const ConnectionSettings &connection)
{
    return connection.value(QStringLiteral("connection")).value(QStringLiteral("uuid")).toString();
}

} // namespace

NetworkManagerSecretAgent::NetworkManagerSecretAgent(const QDBusConnection &bus, int callMs, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_callMs(callMs)
{
    // QtDBus has to know the type before it can unpack the connection argument of the exported
    // slots.
    qDBusRegisterMetaType<ConnectionSettings>();
    m_bus.registerObject(QLatin1String(path), this, QDBusConnection::ExportScriptableSlots);
}

// Owner look-ups still under way are children of this object and report to it, so none of their
// continuations runs after it is gone.
NetworkManagerSecretAgent::~NetworkManagerSecretAgent()
{
    m_bus.unregisterObject(QLatin1String(path));
}

void NetworkManagerSecretAgent::keep(const QString &uuid, const Secret &secret)
{
    m_secrets.insert(uuid, secret);
    // The refusal was about the earlier secret; the new one starts afresh.
    m_refused.remove(uuid);
}

void NetworkManagerSecretAgent::forget(const QString &uuid)
{
    m_secrets.remove(uuid);
    m_refused.remove(uuid);
}

// Call this only from a slot that is handling a D-Bus message, since message() and
// setDelayedReply() refer to that call. The slot's return value isn't sent, so then has to send
// one reply on each of its paths, or the caller waits until it times out.
void NetworkManagerSecretAgent::whenFromNetworkManager(std::function<void(const QDBusMessage &, bool)> then)
{
    setDelayedReply(true);
    // Copied now, because the current message is gone by the time the bus answers.
    const QDBusMessage call = message();
    // Anyone on the bus can call an agent: only the present owner of NetworkManager's name is
    // told a secret.
    QDBusMessage owner = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    owner << kNetworkManager;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(owner, m_callMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, call, then = std::move(then)] {
        watcher->deleteLater();
        const QDBusReply<QString> reply(watcher->reply());
        // Both sides are unique bus names such as ":1.7". When the look-up fails or takes longer
        // than m_callMs, the reply is invalid and the caller counts as a stranger.
        then(call, reply.isValid() && reply.value() == call.service());
    });
}

ConnectionSettings NetworkManagerSecretAgent::GetSecrets(const ConnectionSettings &connection, const QDBusObjectPath &,
                                                         const QString &settingName, const QStringList &, uint flags)
{
    const QString uuid = uuidOf(connection);
    whenFromNetworkManager([this, uuid, settingName, flags](const QDBusMessage &call, bool trusted) {
        if (!trusted) {
            m_bus.send(call.createErrorReply(kNotAuthorized, QStringLiteral("Only NetworkManager is answered.")));
            return;
        }
        // Looked up only after the owner is known, so a keep() or forget() made in the meantime
        // counts.
        const auto kept = m_secrets.constFind(uuid);
        if (kept == m_secrets.cend() || kept->setting != settingName) {
            m_bus.send(call.createErrorReply(kNoSecrets, QStringLiteral("No secrets for this connection.")));
            return;
        }
        // Nobody can be asked for another password here: the one given was wrong.
        if (flags & kRequestNew) {
            // Flags of 0x3 hold this bit and end here; 0x1 does not and gets the kept secret. The
            // secret itself stays in m_secrets.
            m_refused.insert(uuid);
            m_bus.send(call.createErrorReply(kNoSecrets, QStringLiteral("The password was refused.")));
            return;
        }
        const ConnectionSettings secrets{{kept->setting, {{kept->key, kept->value}}}};
        m_bus.send(call.createReply(QVariant::fromValue(secrets)));
    });
    // A placeholder the delayed reply keeps from being sent.
    return {};
}

// Nothing needs stopping: GetSecrets waits for no user, only for the owner look-up, and then
// replies by itself.
void NetworkManagerSecretAgent::CancelGetSecrets(const QDBusObjectPath &, const QString &)
{
}

// Updates a secret that is already kept and never adds one. For an unknown uuid, or when the
// connection lacks the kept property, the table stays as it was and NetworkManager still gets a
// plain success.
void NetworkManagerSecretAgent::SaveSecrets(const ConnectionSettings &connection, const QDBusObjectPath &)
{
    whenFromNetworkManager([this, connection](const QDBusMessage &call, bool trusted) {
        const QString uuid = uuidOf(connection);
        const auto kept = m_secrets.find(uuid);
        if (trusted && kept != m_secrets.end()) {
            const QVariant value = connection.value(kept->setting).value(kept->key);
            if (value.isValid())
                keep(uuid, {kept->setting, kept->key, value.toString()});
        }
        m_bus.send(trusted ? call.createReply() : call.createErrorReply(kNotAuthorized, QString()));
    });
}

// Forgetting a uuid that was never kept changes nothing and is answered as a success too.
void NetworkManagerSecretAgent::DeleteSecrets(const ConnectionSettings &connection, const QDBusObjectPath &)
{
    whenFromNetworkManager([this, uuid = uuidOf(connection)](const QDBusMessage &call, bool trusted) {
        if (trusted)
            forget(uuid);
        m_bus.send(trusted ? call.createReply() : call.createErrorReply(kNotAuthorized, QString()));
    });
}

#include "moc_NetworkManagerSecretAgent.cpp"
