#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The security of a network, with the raw values the Wi-Fi names table keys on.
enum class WifiSecurity : int {
    unknown = -1,
    none = 0,
    wep = 1,
    wpaPersonal = 2,
    wpaPersonalMixed = 3,
    wpa2Personal = 4,
    personal = 5,
    dynamicWep = 6,
    wpaEnterprise = 7,
    wpaEnterpriseMixed = 8,
    wpa2Enterprise = 9,
    enterprise = 10,
    wpa3Personal = 11,
    wpa3Enterprise = 12,
    wpa3Transition = 13,
    owe = 14,
    oweTransition = 15,
};

// The Wi-Fi interface as last read. ssid holds the network's raw bytes: a name need not be text.
struct WifiInterfaceReading
{
    QString name;
    bool powered = false;
    std::optional<QByteArray> ssid;
    int rssi = 0;
    // dBm; 0 when the host gives no reading (NetworkManager never does).
    int noise = 0;
    double txRate = 0;
    QString hardwareAddress;
    // MHz of the current channel; 0 without one.
    int frequency = 0;
    WifiSecurity security = WifiSecurity::unknown;
    std::optional<QString> ipv4;
};

// One access point seen by a scan; id is the backend's own name for it.
struct WifiAccessPoint
{
    QString id;
    QByteArray ssid;
    int rssi = 0;
    int frequency = 0;
    WifiSecurity security = WifiSecurity::unknown;
};

// The host's Wi-Fi, one default interface. Every operation returns at once and answers later,
// exactly once, on the context's thread; nothing answers once the context is gone. No operation
// blocks, and each is bounded by a time-out. Secrets travel only inside the request to the host.
class WifiBackend : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // None when the host has no Wi-Fi interface, or no Wi-Fi service that answers.
    virtual void readInterface(QObject *context, std::function<void(std::optional<WifiInterfaceReading>)> reply) = 0;
    // An error text, or none on success.
    virtual void setPower(bool on, QObject *context, std::function<void(std::optional<QString>)> reply) = 0;
    // Scans (for one name only when ssid is given), then lists every access point in range;
    // none when the scan could not be made or listed.
    virtual void scan(const std::optional<QByteArray> &ssid, QObject *context,
                      std::function<void(std::optional<QList<WifiAccessPoint>>)> reply)
        = 0;
    // Joins that access point: an error text, or none once the connection is up.
    virtual void associate(const WifiAccessPoint &accessPoint, const std::optional<QString> &password, QObject *context,
                           std::function<void(std::optional<QString>)> reply)
        = 0;
    virtual void disassociate(QObject *context, std::function<void()> reply) = 0;
};
