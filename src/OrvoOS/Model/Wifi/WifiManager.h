#pragma once

#include "Core/Clock/Clock.h"
#include "Model/Wifi/WifiNetworkListModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class WifiBackend;

// The system's one model of the host's Wi-Fi: re-reads the interface every 3 s, scans, joins
// with an optional password, switches the radio and leaves the network. Nothing waits on the
// host: every request to the backend answers later, and a request still under way is not
// repeated by the next tick. Without a Wi-Fi service the manager shows no hardware. The host
// reveals network names to every program, so names are always visible. Main thread.
class WifiManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasHardware READ hasHardware NOTIFY hasHardwareChanged)
    Q_PROPERTY(QString interfaceName READ interfaceName NOTIFY interfaceNameChanged)
    // Writing it switches the radio (setPower): the requested state shows at once.
    Q_PROPERTY(bool isOn READ isOn WRITE setPower NOTIFY isOnChanged)
    // The current network's name for people; "" when not associated.
    Q_PROPERTY(QString ssid READ ssidName NOTIFY ssidChanged)
    Q_PROPERTY(bool associated READ associated NOTIFY ssidChanged)
    Q_PROPERTY(int rssi READ rssi NOTIFY rssiChanged)
    Q_PROPERTY(int noise READ noise NOTIFY noiseChanged)
    Q_PROPERTY(int channel READ channel NOTIFY channelChanged)
    Q_PROPERTY(QString band READ band NOTIFY bandChanged)
    Q_PROPERTY(double txRate READ txRate NOTIFY txRateChanged)
    Q_PROPERTY(QString security READ security NOTIFY securityChanged)
    // "" without an IPv4 address.
    Q_PROPERTY(QString ipAddress READ ipAddressText NOTIFY ipAddressChanged)
    Q_PROPERTY(QString hardwareAddress READ hardwareAddress NOTIFY hardwareAddressChanged)
    Q_PROPERTY(WifiNetworkListModel *networks READ networkList CONSTANT)
    // The networks but the current one: what the list shows under "Other Networks".
    Q_PROPERTY(WifiNetworkListModel *otherNetworks READ otherNetworkList CONSTANT)
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    // The name and id of the network a join is under way for; "" when none.
    Q_PROPERTY(QString joining READ joiningName NOTIFY joiningChanged)
    Q_PROPERTY(QString joiningId READ joiningId NOTIFY joiningChanged)
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY lastErrorChanged)
    Q_PROPERTY(bool canSeeNames READ canSeeNames CONSTANT)
    // The current-network row of the list: shown while on with a reading; its bars, whether it
    // shows the lock ("None" alone counts as open), and "Connected" with the address.
    Q_PROPERTY(bool showsCurrentNetwork READ showsCurrentNetwork NOTIFY currentNetworkChanged)
    Q_PROPERTY(QString currentNetworkName READ currentNetworkName NOTIFY currentNetworkChanged)
    Q_PROPERTY(int currentBars READ currentBars NOTIFY currentNetworkChanged)
    Q_PROPERTY(bool currentSecure READ currentSecure NOTIFY currentNetworkChanged)
    Q_PROPERTY(QString currentDetail READ currentDetail NOTIFY currentNetworkChanged)

public:
    static constexpr qint64 refreshIntervalMs = 3000;
    static constexpr qint64 settleAfterPowerMs = 1000;
    static constexpr qint64 settleAfterJoinMs = 1500;

    // Reads the interface once at once and every 3 s from then on.
    WifiManager(WifiBackend &backend, Clock &clock, QObject *parent = nullptr);

    bool hasHardware() const { return m_hasHardware; }
    QString interfaceName() const { return m_interfaceName; }
    bool isOn() const { return m_isOn; }
    std::optional<QByteArray> ssid() const { return m_ssid; }
    QString ssidName() const;
    bool associated() const { return m_ssid.has_value(); }
    int rssi() const { return m_rssi; }
    int noise() const { return m_noise; }
    int channel() const { return m_channel; }
    QString band() const { return m_band; }
    double txRate() const { return m_txRate; }
    QString security() const { return m_security; }
    std::optional<QString> ipAddress() const { return m_ipAddress; }
    QString ipAddressText() const { return m_ipAddress.value_or(QString()); }
    QString hardwareAddress() const { return m_hardwareAddress; }
    const QList<WifiNetwork> &networks() const { return m_networks.networks(); }
    WifiNetworkListModel *networkList() { return &m_networks; }
    WifiNetworkListModel *otherNetworkList() { return &m_otherNetworks; }
    bool scanning() const { return m_scanning; }
    std::optional<QByteArray> joining() const { return m_joining; }
    QString joiningName() const;
    QString joiningId() const;
    std::optional<QString> lastError() const { return m_lastError; }
    QString lastErrorText() const { return m_lastError.value_or(QString()); }
    bool canSeeNames() const { return true; }

    bool showsCurrentNetwork() const { return m_isOn && m_rssi != 0; }
    QString currentNetworkName() const;
    int currentBars() const;
    bool currentSecure() const { return m_security != QLatin1String("None"); }
    QString currentDetail() const;

    Q_INVOKABLE void refresh();
    // Starts a scan unless Wi-Fi is off or one runs; the result lands in networks.
    Q_INVOKABLE void scan();
    // Joins the network of that id (from the list) with the password; open networks take none.
    // joinFinished tells the outcome. An id not in the list fails as out of range.
    Q_INVOKABLE void join(const QString &networkId, const QString &password);
    void join(const WifiNetwork &network, const std::optional<QString> &password);
    Q_INVOKABLE void setPower(bool on);
    Q_INVOKABLE void disconnect();

    // Whether the list should scan as it is shown: on, and nothing scanned yet.
    Q_INVOKABLE bool shouldScanOnShow() const { return m_isOn && networks().isEmpty(); }

Q_SIGNALS:
    void hasHardwareChanged();
    void interfaceNameChanged();
    void isOnChanged();
    void ssidChanged();
    void rssiChanged();
    void noiseChanged();
    void channelChanged();
    void bandChanged();
    void txRateChanged();
    void securityChanged();
    void ipAddressChanged();
    void hardwareAddressChanged();
    void scanningChanged();
    void joiningChanged();
    void lastErrorChanged();
    void currentNetworkChanged();
    void joinFinished(const QString &networkId, bool joined);

private:
    // Reads the interface, then runs then once the reading is applied.
    void read(std::function<void()> then);
    void apply(const std::optional<WifiInterfaceReading> &reading);
    void setNetworks(const QList<WifiNetwork> &networks);
    void updateOtherNetworks();
    void setIsOn(bool on);
    void setScanning(bool scanning);
    void setJoining(const std::optional<QByteArray> &ssid);
    void setLastError(const std::optional<QString> &error);
    template <typename T>
    void assign(T &field, const T &value, void (WifiManager::*changed)());

    WifiBackend &m_backend;
    Clock &m_clock;
    bool m_hasHardware = false;
    QString m_interfaceName = QStringLiteral("wlan0");
    bool m_isOn = false;
    std::optional<QByteArray> m_ssid;
    int m_rssi = 0;
    int m_noise = 0;
    int m_channel = 0;
    QString m_band;
    double m_txRate = 0;
    QString m_security;
    std::optional<QString> m_ipAddress;
    QString m_hardwareAddress;
    WifiNetworkListModel m_networks;
    WifiNetworkListModel m_otherNetworks;
    bool m_scanning = false;
    std::optional<QByteArray> m_joining;
    std::optional<QString> m_lastError;
    bool m_reading = false;
    // Counts switches asked and landed, so a reading can tell whether one came between.
    int m_powerSwitches = 0;
    int m_switchesLanding = 0;
    bool m_readDropped = false;
    QList<std::function<void()>> m_afterRead;
    Scheduled m_timer;
};
