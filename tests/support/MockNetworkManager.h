#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QTemporaryDir>
#include <QVariant>

// A private system-style D-Bus and, on it, python3-dbusmock's NetworkManager template: the test
// starts both and they end with this object. Nothing here reaches the host's buses.
class MockNetworkManager
{
public:
    // startTemplate false gives the bus alone: a host without NetworkManager.
    explicit MockNetworkManager(bool startTemplate = true);
    ~MockNetworkManager();

    bool isRunning() const { return m_running; }
    QDBusConnection bus() const { return m_bus; }
    QString address() const { return m_address; }

    // Calls a method of the mock's control interface on an object; the answer's first value.
    QVariant mock(const QString &path, const QString &method, const QVariantList &args);
    // Replaces or adds a method of an object; code is Python with args, self and objects.
    void script(const QString &path, const QString &interface, const QString &method, const QString &inSignature,
                const QString &outSignature, const QString &code);
    void setProperty(const QString &path, const QString &interface, const QString &name, const QVariant &value);
    QVariant property(const QString &path, const QString &interface, const QString &name);

    // A Wi-Fi device "wlan0" with LastScan, whose RequestScan finishes at once.
    QString addWifiDevice();
    // NetworkManager's agent manager. It keeps the bus name and identifier of the last agent
    // that registered, as self.agent = (name, identifier), for a join script to ask secrets of.
    void addAgentManager();
    // Another client of the private bus, not NetworkManager, under that connection name.
    QDBusConnection connectOther(const QString &name) const;
    // An access point; ssid as raw bytes, strength in percent, rsn the RsnFlags (also WpaFlags
    // when wpa is -1), privacy the Flags' privacy bit.
    QString addAccessPoint(const QString &device, const QString &name, const QByteArray &ssid, uint frequency,
                           uchar strength, uint rsn, bool privacy, int wpa = -1);

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QProcess m_mock;
    QString m_address;
    QDBusConnection m_bus{QString()};
    bool m_running = false;
};
