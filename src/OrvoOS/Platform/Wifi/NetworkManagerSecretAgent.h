#pragma once

#include "Platform/Wifi/ConnectionSettings.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>

class QDBusObjectPath;

// The Wi-Fi passwords of the connections this program makes, held for NetworkManager. Their
// secrets are agent-owned: NetworkManager writes them nowhere and asks a secret agent of the
// user each time a connection activates, so this one answers for its own connections, by their
// uuid, and to NetworkManager alone. Kept in memory while the program runs. Main thread.
class NetworkManagerSecretAgent : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.NetworkManager.SecretAgent")

public:
    // Where NetworkManager calls an agent, on the bus it registered from.
    static constexpr char path[] = "/org/freedesktop/NetworkManager/SecretAgent";
    // The name the agent registers under with NetworkManager's agent manager.
    static constexpr char identifier[] = "org.orvoos.OrvoOS";

    struct Secret
    {
        // The setting and the property the secret is, e.g. "psk" in "802-11-wireless-security".
        QString setting;
        QString key;
        QString value;
    };

    // Serves the agent's interface on bus; callMs bounds the one call it makes to answer.
    NetworkManagerSecretAgent(const QDBusConnection &bus, int callMs, QObject *parent = nullptr);
    ~NetworkManagerSecretAgent() override;

    void keep(const QString &uuid, const Secret &secret);
    void forget(const QString &uuid);
    // Whether NetworkManager asked for a new secret in place of the one kept: it was refused.
    bool refused(const QString &uuid) const { return m_refused.contains(uuid); }

public Q_SLOTS:
    // The kept secret of the connection in connection, when the caller is NetworkManager and asks
    // for that setting; an error otherwise. Answered once the caller is known.
    Q_SCRIPTABLE ConnectionSettings GetSecrets(const ConnectionSettings &connection, const QDBusObjectPath &connectionPath,
                                               const QString &settingName, const QStringList &hints, uint flags);
    // Every request is answered at once: none is ever pending.
    Q_SCRIPTABLE void CancelGetSecrets(const QDBusObjectPath &connectionPath, const QString &settingName);
    // Another program changed or removed the secrets of one of this program's connections.
    Q_SCRIPTABLE void SaveSecrets(const ConnectionSettings &connection, const QDBusObjectPath &connectionPath);
    Q_SCRIPTABLE void DeleteSecrets(const ConnectionSettings &connection, const QDBusObjectPath &connectionPath);

private:
    // Runs then with whether the current call comes from NetworkManager itself; the call's
    // answer is sent later.
    void whenFromNetworkManager(std::function<void(const QDBusMessage &call, bool trusted)> then);

    QDBusConnection m_bus;
    int m_callMs;
    QHash<QString, Secret> m_secrets;
    QSet<QString> m_refused;
};
