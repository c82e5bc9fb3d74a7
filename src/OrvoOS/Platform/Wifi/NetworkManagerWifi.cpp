/*
 * Talks to NetworkManager over D-Bus to read the Wi-Fi interface, switch its radio, scan, join and
 * leave networks, without blocking the caller. Each operation makes an Op, which carries the bus,
 * the call timeout and the caller's context, and passes it through a chain of send calls whose
 * last step hands the result to reply. Once the context is gone, send starts nothing more. Scans
 * and joins also listen for a signal through NetworkManagerSignal, and a shared done flag lets
 * whichever ending comes first win. A join depends on order: the secret is kept and the agent
 * registered before the connection is added.
 */
#include "Platform/Wifi/NetworkManagerWifi.h"

#include "Core/Localization/Localization.h"
#include "Core/Clock/Clock.h"
#include "Platform/Wifi/ConnectionSettings.h"
#include "Platform/Wifi/NetworkManagerSecretAgent.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusVariant>
#include <QNetworkInterface>
#include <QPointer>
#include <QUuid>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <memory>

#include <pwd.h>
#include <unistd.h>

namespace {

// The same text serves twice: here as the bus name that calls go to, in kManager as the interface
// of the manager object. They fill different places in a message, so they stay separate constants.
const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kManager = QStringLiteral("org.freedesktop.NetworkManager");
const QString kDevice = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString kWireless = QStringLiteral("org.freedesktop.NetworkManager.Device.Wireless");
const QString kAccessPoint = QStringLiteral("org.freedesktop.NetworkManager.AccessPoint");
const QString kActive = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
const QString kSettingsConnection = QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection");
const QString kAgentManagerPath = QStringLiteral("/org/freedesktop/NetworkManager/AgentManager");
const QString kAgentManager = QStringLiteral("org.freedesktop.NetworkManager.AgentManager");
const QString kWirelessSecurity = QStringLiteral("802-11-wireless-security");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

constexpr uint kDeviceTypeWifi = 2;
// Of an active connection's states just these two settle a join; with any other state
// addAndActivate goes on waiting.
constexpr uint kActiveActivated = 2;
constexpr uint kActiveDeactivated = 4;
// A secret's flag: a secret agent of the user keeps it, NetworkManager stores it nowhere.
constexpr uint kAgentOwned = 0x1;
// NetworkManager's reasons for an active connection that went down.
constexpr uint kReasonTimeout = 6;
constexpr uint kReasonNoSecrets = 9;
// Besides coming from NetworkManager, this reason is put in by associate when the agent saw its
// password refused, whatever reason the connection went down with.
constexpr uint kReasonLoginFailed = 10;

// NetworkManager's access-point flags.
constexpr uint kPrivacy = 0x1;
// The key bits are looked up in WpaFlags and RsnFlags, while kPrivacy is looked up in Flags, so
// the two groups must not be tested against each other's word. They combine: RsnFlags 0x500 offers
// both PSK and SAE.
constexpr uint kKeyPsk = 0x100;
constexpr uint kKey8021x = 0x200;
constexpr uint kKeySae = 0x400;
constexpr uint kKeyOwe = 0x800;
constexpr uint kKeyOweTransition = 0x1000;
constexpr uint kKeyEapSuiteB = 0x2000;

// One operation under way: its calls follow each other, each started by the answer before.
struct Op
{
    QDBusConnection bus;
    // Bounds each call by itself and not the whole operation: a chain of five calls may take up to
    // five times as long.
    int timeoutMs;
    // Becomes null when the caller's object is destroyed, which is how send knows to stop the
    // chain.
    QPointer<QObject> context;
};
using OpPtr = std::shared_ptr<Op>;

QDBusMessage method(const QString &path, const QString &interface, const QString &name, const QVariantList &args = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path, interface, name);
    // A NetworkManager that is not running is not started for us: that is a host without Wi-Fi.
    call.setAutoStartService(false);
    // The items become the call's arguments in order, and each variant's type decides the D-Bus
    // type sent. An object path must therefore come as QDBusObjectPath and not as QString, or the
    // signature won't match the method's.
    call.setArguments(args);
    return call;
}

QDBusMessage allProperties(const QString &path, const QString &interface)
{
    return method(path, kProperties, QStringLiteral("GetAll"), {interface});
}

// An error gives an empty map, the same as an object without properties, so callers that must tell
// the two apart ask failed first. A property missing from the map then reads as 0, false or empty.
QVariantMap properties(const QDBusMessage &answer)
{
    const QDBusReply<QVariantMap> reply(answer);
    return reply.isValid() ? reply.value() : QVariantMap();
}

// A call that timed out or couldn't be delivered ends in an error message too, so this covers
// those as well as a refusal by NetworkManager.
bool failed(const QDBusMessage &answer)
{
    return answer.type() != QDBusMessage::ReplyMessage;
}

// Hands the answer to then on the context's thread, never inside the call; nothing runs once the
// context is gone.
void send(const OpPtr &op, const QDBusMessage &call, std::function<void(const QDBusMessage &)> then)
{
    if (!op->context)
        return;
    // Returns at once. When no answer comes within timeoutMs, Qt makes an error answer, so then
    // still runs and the chain can't hang on a silent service.
    const QDBusPendingCall pending = op->bus.asyncCall(call, op->timeoutMs);
    // A call that could not be sent (no bus) is answered already, and a watcher would never hear.
    if (pending.isFinished()) {
        QMetaObject::invokeMethod(op->context, [pending, then = std::move(then)] { then(pending.reply()); },
                                  Qt::QueuedConnection);
        return;
    }
    // As a child of the context the watcher dies with it, and its connection too, so then is never
    // called for a caller that is gone.
    auto *watcher = new QDBusPendingCallWatcher(pending, op->context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, then = std::move(then)] {
        // Deletion has to wait for the event loop: this runs inside the watcher's own signal, and
        // the next line still reads the reply from it.
        watcher->deleteLater();
        then(watcher->reply());
    });
}

// The first Wi-Fi device from paths[index] on, or "" when there is none.
void firstWifiDevice(const OpPtr &op, const std::shared_ptr<const QList<QDBusObjectPath>> &paths, qsizetype index,
                     std::function<void(const QString &)> then)
{
    // Ends the recursion when every device was asked without a match, and covers an empty list as
    // well.
    if (index >= paths->size()) {
        then(QString());
        return;
    }
    const QString path = paths->at(index).path();
    // Devices are asked one after the other, so the first in NetworkManager's order wins. With
    // types 1 and 2 at indexes 0 and 1, the answer for 0 leads to a call for 1, whose path goes to
    // then. A device that vanished gives an invalid reply and is passed over like any other type.
    send(op, method(path, kProperties, QStringLiteral("Get"), {kDevice, QStringLiteral("DeviceType")}),
         [op, paths, index, path, then](const QDBusMessage &answer) {
        const QDBusReply<QDBusVariant> type(answer);
        if (type.isValid() && type.value().variant().toUInt() == kDeviceTypeWifi)
            then(path);
        else
            firstWifiDevice(op, paths, index + 1, then);
    });
}

// The first Wi-Fi device, or "" when there is none or NetworkManager does not answer.
void findDevice(const OpPtr &op, std::function<void(const QString &)> then)
{
    // The device is looked up afresh for each operation and not remembered, so an adapter plugged
    // in or removed in between is noticed. The path list is shared between the steps of the
    // search.
    send(op, method(kManagerPath, kManager, QStringLiteral("GetDevices")), [op, then](const QDBusMessage &answer) {
        const QDBusReply<QList<QDBusObjectPath>> devices(answer);
        if (!devices.isValid()) {
            then(QString());
            return;
        }
        firstWifiDevice(op, std::make_shared<const QList<QDBusObjectPath>>(devices.value()), 0, then);
    });
}

// Takes the first IPv4 address in the order Qt lists them. An unknown or empty interface name
// yields an interface without addresses, and so no value.
std::optional<QString> ipv4(const QString &interfaceName)
{
    const QNetworkInterface interface = QNetworkInterface::interfaceFromName(interfaceName);
    for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
        if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
            return entry.ip().toString();
    }
    return std::nullopt;
}

// The object path becomes the access point's id, which associate later hands back to
// NetworkManager. The SSID stays raw bytes, since it need not be valid text. A missing Strength
// reads as 0 and so becomes -100 dBm.
WifiAccessPoint accessPointFrom(const QString &path, const QVariantMap &p)
{
    return {path, p.value(QStringLiteral("Ssid")).toByteArray(),
            NetworkManagerWifi::dbmFromStrength(p.value(QStringLiteral("Strength")).toInt()),
            p.value(QStringLiteral("Frequency")).toInt(),
            NetworkManagerWifi::securityFrom(p.value(QStringLiteral("Flags")).toUInt(),
                                             p.value(QStringLiteral("WpaFlags")).toUInt(),
                                             p.value(QStringLiteral("RsnFlags")).toUInt())};
}

// Reads every access point's properties at once; one that vanished in between is left out.
void listAccessPoints(const OpPtr &op, const QString &device,
                      std::function<void(std::optional<QList<WifiAccessPoint>>)> reply)
{
    send(op, method(device, kWireless, QStringLiteral("GetAllAccessPoints")), [op, reply](const QDBusMessage &answer) {
        const QDBusReply<QList<QDBusObjectPath>> paths(answer);
        // No value means the list couldn't be read; an empty list means that no access point is in
        // sight.
        if (!paths.isValid()) {
            reply(std::nullopt);
            return;
        }
        // Needed for the reply itself: with no paths the loop below would send nothing, and no
        // answer would ever bring the count to zero.
        if (paths.value().isEmpty()) {
            reply(QList<WifiAccessPoint>());
            return;
        }
        struct Gather
        {
            QList<std::optional<WifiAccessPoint>> found;
            qsizetype pending;
        };
        // One slot for each path keeps NetworkManager's order, whatever order the answers come in.
        // Of three paths whose second vanished, pending goes 3, 2, 1, 0, and slots 0 and 2 make a
        // list of two.
        auto gather = std::make_shared<Gather>(Gather{QList<std::optional<WifiAccessPoint>>(paths.value().size()),
                                                      paths.value().size()});
        for (qsizetype i = 0; i < paths.value().size(); ++i) {
            const QString path = paths.value()[i].path();
            send(op, allProperties(path, kAccessPoint), [gather, reply, path, i](const QDBusMessage &answer) {
                if (!failed(answer))
                    gather->found[i] = accessPointFrom(path, properties(answer));
                // Failed answers count down as well; otherwise a single vanished access point
                // would keep the reply from ever being sent.
                if (--gather->pending > 0)
                    return;
                QList<WifiAccessPoint> list;
                for (const std::optional<WifiAccessPoint> &point : gather->found) {
                    if (point)
                        list.append(*point);
                }
                reply(list);
            });
        }
    });
}

// Reason 0, passed when NetworkManager gave none, falls to the general text, as does every reason
// without a case of its own.
QString joinFailure(uint reason)
{
    switch (reason) {
    case kReasonTimeout: return textKey(QStringLiteral("The network didn't answer in time."));
    case kReasonNoSecrets: return textKey(QStringLiteral("A password is needed to join this network."));
    case kReasonLoginFailed: return textKey(QStringLiteral("The password is incorrect."));
    case 14: return textKey(QStringLiteral("The Wi-Fi interface went away."));
    default: return textKey(QStringLiteral("The connection failed."));
    }
}

// The key management of a security and the property its password goes in; no password for an
// open network, nor for an enterprise one, whose identity and method the user's own agent asks.
struct KeyScheme
{
    QString keyManagement;
    QString passwordKey;
};

// No value and an empty passwordKey differ: without a scheme the connection gets no security
// setting at all, while an enterprise scheme gets one with its key management but no password.
std::optional<KeyScheme> keySchemeOf(WifiSecurity security)
{
    switch (security) {
    case WifiSecurity::none:
    case WifiSecurity::owe:
    case WifiSecurity::oweTransition:
    case WifiSecurity::unknown: return std::nullopt;
    case WifiSecurity::wep:
    // Here "none" is NetworkManager's key management for WEP with a static key. An open network is
    // expressed by leaving the whole security setting out.
    case WifiSecurity::dynamicWep: return KeyScheme{QStringLiteral("none"), QStringLiteral("wep-key0")};
    case WifiSecurity::wpa3Personal: return KeyScheme{QStringLiteral("sae"), QStringLiteral("psk")};
    case WifiSecurity::wpaPersonal:
    case WifiSecurity::wpaPersonalMixed:
    case WifiSecurity::wpa2Personal:
    case WifiSecurity::personal:
    // A WPA3 transition network takes a plain pre-shared key besides SAE, and securityFrom reports
    // one only when it saw the PSK bit, so it is joined the same way as WPA2.
    case WifiSecurity::wpa3Transition: return KeyScheme{QStringLiteral("wpa-psk"), QStringLiteral("psk")};
    case WifiSecurity::wpaEnterprise:
    case WifiSecurity::wpaEnterpriseMixed:
    case WifiSecurity::wpa2Enterprise:
    case WifiSecurity::enterprise:
    case WifiSecurity::wpa3Enterprise: return KeyScheme{QStringLiteral("wpa-eap"), QString()};
    }
    // The switch has no default case, so the compiler can warn when a security is added without a
    // scheme. This line serves a value outside the enumerators.
    return std::nullopt;
}

// The name of the user this program runs as; "" when the system has none for it.
QString userName()
{
    passwd entry{};
    passwd *found = nullptr;
    char buffer[4096];
    // A user without an entry is reported as success with a null result, hence the second test. An
    // entry too large for the buffer is an error and also gives "", with which settingsFor leaves
    // the permissions out.
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) != 0 || !found)
        return {};
    // The name points into the local buffer, so it must be copied into the QString before
    // returning.
    return QString::fromLocal8Bit(found->pw_name);
}

// The connection for an access point. It belongs to the user who made it (NetworkManager shows
// it to no other), and holds no password: the password is agent-owned, so NetworkManager writes
// it into no system file and asks this program's agent for it when it activates.
ConnectionSettings settingsFor(const WifiAccessPoint &point, const QString &uuid, const QString &user)
{
    ConnectionSettings settings;
    // The uuid is chosen by this program and not left to NetworkManager, because the agent has to
    // hold the secret under it before the connection exists.
    QVariantMap connection{{QStringLiteral("uuid"), uuid}};
    // For a user named kiosk the entry is "user:kiosk:", whose last field stays empty. Without a
    // name there is no entry, and NetworkManager then doesn't limit the connection to one user.
    if (!user.isEmpty())
        connection.insert(QStringLiteral("permissions"), QStringList{QStringLiteral("user:") + user + u':'});
    settings[QStringLiteral("connection")] = connection;
    settings[QStringLiteral("802-11-wireless")] = {{QStringLiteral("ssid"), point.ssid},
                                                   {QStringLiteral("mode"), QStringLiteral("infrastructure")}};
    const std::optional<KeyScheme> scheme = keySchemeOf(point.security);
    if (!scheme)
        return settings;
    QVariantMap security{{QStringLiteral("key-mgmt"), scheme->keyManagement}};
    // The flags' property can't be formed from the password's name: "psk" has "psk-flags", but
    // "wep-key0" has "wep-key-flags". An enterprise network gets neither.
    if (scheme->passwordKey == QLatin1String("psk"))
        security.insert(QStringLiteral("psk-flags"), kAgentOwned);
    else if (!scheme->passwordKey.isEmpty())
        security.insert(QStringLiteral("wep-key-flags"), kAgentOwned);
    settings[kWirelessSecurity] = security;
    return settings;
}

// What the agent gives NetworkManager for the access point; none when it takes no password.
std::optional<NetworkManagerSecretAgent::Secret> secretFor(WifiSecurity security, const std::optional<QString> &password)
{
    const std::optional<KeyScheme> scheme = keySchemeOf(security);
    if (!scheme || scheme->passwordKey.isEmpty())
        return std::nullopt;
    // A missing password still makes a secret, with an empty value, so associate takes the way
    // through the agent for each network that needs one.
    return NetworkManagerSecretAgent::Secret{kWirelessSecurity, scheme->passwordKey, password.value_or(QString())};
}

} // namespace

// Listens for one D-Bus signal on behalf of an operation; the operation owns it and deletes it
// when it is done.
class NetworkManagerSignal : public QObject
{
    Q_OBJECT

public:
    // QDBusConnection::connect wants an object and a slot named by its signature, not a lambda.
    // The slots below pass the signal on to these functions, and do nothing while they are unset.
    std::function<void(const QString &, const QVariantMap &)> onProperties;
    std::function<void(uint, uint)> onState;

public Q_SLOTS:
    void propertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &)
    {
        if (onProperties)
            onProperties(interface, changed);
    }
    void stateChanged(uint state, uint reason)
    {
        if (onState)
            onState(state, reason);
    }
};

namespace {

// Adds and activates the connection, then waits for it to come up or go down; a connection that
// never came up is not kept. failure gives the text for the reason it went down.
void addAndActivate(const OpPtr &op, const QDBusMessage &call, Clock &clock, qint64 waitMs,
                    const std::function<QString(uint)> &failure, const std::function<void(std::optional<QString>)> &reply)
{
    send(op, call, [op, reply, failure, &clock, waitMs](const QDBusMessage &answer) {
        // A good answer holds the path of the new connection first and that of its activation
        // second; both are needed below.
        if (failed(answer) || answer.arguments().size() < 2) {
            // Called for its effect and not its text: associate's failure makes the agent forget
            // the secret. The text replied is the error's own.
            failure(0);
            reply(failed(answer) ? answer.errorMessage() : textKey(QStringLiteral("The connection failed.")));
            return;
        }
        const QString connection = answer.arguments()[0].value<QDBusObjectPath>().path();
        const QString active = answer.arguments()[1].value<QDBusObjectPath>().path();
        auto *watch = new NetworkManagerSignal;
        watch->setParent(op->context);
        // Listening starts before the state is read further down. In the other order, a change
        // between the read and the subscription would be lost and the join would wait until its
        // timeout.
        op->bus.connect(kService, active, kActive, QStringLiteral("StateChanged"), watch, SLOT(stateChanged(uint, uint)));
        auto done = std::make_shared<bool>(false);
        // Ends the join once, whether the signal, the timer or the state read gets here first;
        // later ones return at the flag. No value means the connection came up, otherwise it holds
        // the reason it went down.
        auto finish = [op, reply, watch, done, connection, active, failure](std::optional<uint> downReason) {
            if (std::exchange(*done, true))
                return;
            op->bus.disconnect(kService, active, kActive, QStringLiteral("StateChanged"), watch,
                               SLOT(stateChanged(uint, uint)));
            // Must not delete at once: finish may be running from watch->onState, a function that
            // watch itself owns.
            watch->deleteLater();
            // On success failure isn't called, so the agent keeps the secret and can answer when
            // the connection activates again.
            if (!downReason) {
                reply(std::nullopt);
                return;
            }
            // Takes the added connection out of NetworkManager again, so failed attempts don't
            // pile up. Its answer is ignored: the caller hears about the join, not the cleanup.
            send(op, method(connection, kSettingsConnection, QStringLiteral("Delete")), [](const QDBusMessage &) {});
            reply(failure(*downReason));
        };
        watch->onState = [finish](uint state, uint reason) {
            if (state == kActiveActivated)
                finish(std::nullopt);
            else if (state == kActiveDeactivated)
                finish(reason);
        };
        // The wait starts when NetworkManager has accepted the connection, so the time spent on
        // the calls before it isn't counted.
        clock.after(waitMs, watch, [finish] { finish(kReasonTimeout); });
        // Catches a connection that came up or went down before the subscription took hold. An
        // activation that can't be read any more counts as down with reason 0; a state in between
        // leaves the decision to the signal or the timer.
        send(op, method(active, kProperties, QStringLiteral("Get"), {kActive, QStringLiteral("State")}),
             [finish](const QDBusMessage &answer) {
            const QDBusReply<QDBusVariant> state(answer);
            if (!state.isValid() || state.value().variant().toUInt() == kActiveDeactivated)
                finish(0u);
            else if (state.value().variant().toUInt() == kActiveActivated)
                finish(std::nullopt);
        });
    });
}

} // namespace

NetworkManagerWifi::NetworkManagerWifi(const QDBusConnection &bus, Clock &clock, const Timeouts &timeouts)
    : m_bus(bus)
    , m_clock(clock)
    , m_timeouts(timeouts)
    , m_agent(new NetworkManagerSecretAgent(bus, timeouts.callMs, this))
{
    // Qt can only put a custom type into a message once it is registered, so this has to come
    // before the first join sends its settings.
    qDBusRegisterMetaType<ConnectionSettings>();
    // The SSIDs of a targeted scan, an array of byte arrays.
    qDBusRegisterMetaType<QByteArrayList>();
}

// A strength of 70 gives -100 + 42 = -58 dBm. Values outside 0 to 100 are clamped first, so 150
// gives -40.
int NetworkManagerWifi::dbmFromStrength(int strength)
{
    // NetworkManager maps -100 dBm to 0 % and -40 dBm to 100 %, in a straight line.
    return int(std::lround(-100.0 + 0.6 * std::clamp(strength, 0, 100)));
}

// The order of the tests decides, since an access point may set several bits: the newer or
// stronger scheme is asked for first, and 802.1X goes before PSK. RsnFlags 0x500 gives
// wpa3Transition, while 0x400 alone gives wpa3Personal.
WifiSecurity NetworkManagerWifi::securityFrom(uint flags, uint wpaFlags, uint rsnFlags)
{
    const uint keys = wpaFlags | rsnFlags;
    if (rsnFlags & kKeyOweTransition)
        return WifiSecurity::oweTransition;
    if (rsnFlags & kKeyOwe)
        return WifiSecurity::owe;
    if (keys & kKeyEapSuiteB)
        return WifiSecurity::wpa3Enterprise;
    if ((rsnFlags & kKeySae) && (keys & kKeyPsk))
        return WifiSecurity::wpa3Transition;
    if (rsnFlags & kKeySae)
        return WifiSecurity::wpa3Personal;
    if (keys & kKey8021x) {
        // The same bit in both words means that WPA and WPA2 are offered side by side. With 0x200
        // in each the result is mixed; in RsnFlags alone it is WPA2.
        if ((wpaFlags & kKey8021x) && (rsnFlags & kKey8021x))
            return WifiSecurity::wpaEnterpriseMixed;
        return (rsnFlags & kKey8021x) ? WifiSecurity::wpa2Enterprise : WifiSecurity::wpaEnterprise;
    }
    if (keys & kKeyPsk) {
        if ((wpaFlags & kKeyPsk) && (rsnFlags & kKeyPsk))
            return WifiSecurity::wpaPersonalMixed;
        return (rsnFlags & kKeyPsk) ? WifiSecurity::wpa2Personal : WifiSecurity::wpaPersonal;
    }
    // Without any WPA or RSN bits, the privacy flag alone tells a WEP network from an open one.
    if (keys == 0)
        return (flags & kPrivacy) ? WifiSecurity::wep : WifiSecurity::none;
    // Some bit is set, but none that the tests accept, such as 0x400 in WpaFlags, because SAE is
    // looked for in RsnFlags only.
    return WifiSecurity::unknown;
}

// Asks in turn the manager for power, the device for its name, its wireless side for address and
// rate, and the access point for the network. Failure in any but the last gives no value, as half
// a reading could be mistaken for a real state.
void NetworkManagerWifi::readInterface(QObject *context, std::function<void(std::optional<WifiInterfaceReading>)> reply)
{
    auto op = std::make_shared<Op>(Op{m_bus, m_timeouts.callMs, context});
    findDevice(op, [op, reply](const QString &device) {
        if (device.isEmpty()) {
            reply(std::nullopt);
            return;
        }
        send(op, allProperties(kManagerPath, kManager), [op, reply, device](const QDBusMessage &answer) {
            if (failed(answer)) {
                reply(std::nullopt);
                return;
            }
            auto reading = std::make_shared<WifiInterfaceReading>();
            reading->powered = properties(answer).value(QStringLiteral("WirelessEnabled")).toBool();
            send(op, allProperties(device, kDevice), [op, reply, device, reading](const QDBusMessage &answer) {
                if (failed(answer)) {
                    reply(std::nullopt);
                    return;
                }
                reading->name = properties(answer).value(QStringLiteral("Interface")).toString();
                // The address comes from the system through Qt and not from NetworkManager, so the
                // interface name has to be known first.
                reading->ipv4 = ipv4(reading->name);
                send(op, allProperties(device, kWireless), [op, reply, reading](const QDBusMessage &answer) {
                    if (failed(answer)) {
                        reply(std::nullopt);
                        return;
                    }
                    const QVariantMap wireless = properties(answer);
                    reading->hardwareAddress = wireless.value(QStringLiteral("HwAddress")).toString();
                    // Kbit/s to Mbit/s.
                    reading->txRate = wireless.value(QStringLiteral("Bitrate")).toDouble() / 1000.0;
                    const QString point = wireless.value(QStringLiteral("ActiveAccessPoint")).value<QDBusObjectPath>().path();
                    // D-Bus has no null path, so NetworkManager gives "/" when the device is on no
                    // access point. The reading is then complete without network fields.
                    if (point.isEmpty() || point == QLatin1String("/")) {
                        reply(*reading);
                        return;
                    }
                    send(op, allProperties(point, kAccessPoint), [reply, reading, point](const QDBusMessage &answer) {
                        // An access point that vanished since the last answer leaves the network
                        // fields unset, but the rest of the reading is still delivered.
                        if (!failed(answer)) {
                            const WifiAccessPoint current = accessPointFrom(point, properties(answer));
                            reading->ssid = current.ssid;
                            reading->rssi = current.rssi;
                            reading->frequency = current.frequency;
                            reading->security = current.security;
                        }
                        reply(*reading);
                    });
                });
            });
        });
    });
}

void NetworkManagerWifi::setPower(bool on, QObject *context, std::function<void(std::optional<QString>)> reply)
{
    auto op = std::make_shared<Op>(Op{m_bus, m_timeouts.callMs, context});
    // Set expects its value wrapped in a variant. The QDBusVariant does that; a bare bool would
    // change the call's signature and be refused.
    const QDBusMessage call = method(kManagerPath, kProperties, QStringLiteral("Set"),
                                     {kManager, QStringLiteral("WirelessEnabled"), QVariant::fromValue(QDBusVariant(on))});
    send(op, call, [reply](const QDBusMessage &answer) {
        reply(failed(answer) ? std::optional<QString>(answer.errorMessage()) : std::nullopt);
    });
}

void NetworkManagerWifi::scan(const std::optional<QByteArray> &ssid, QObject *context,
                              std::function<void(std::optional<QList<WifiAccessPoint>>)> reply)
{
    auto op = std::make_shared<Op>(Op{m_bus, m_timeouts.callMs, context});
    // The steps below capture the clock and the wait, not this object, so they don't rely on it
    // still being there. The clock itself must outlive the operation.
    Clock &clock = m_clock;
    const qint64 waitMs = m_timeouts.scanMs;
    findDevice(op, [op, reply, ssid, &clock, waitMs](const QString &device) {
        if (device.isEmpty()) {
            reply(std::nullopt);
            return;
        }
        // LastScan is read before the scan is requested, to have a value that a finished scan can
        // be told from.
        const QDBusMessage getLastScan
            = method(device, kProperties, QStringLiteral("Get"), {kWireless, QStringLiteral("LastScan")});
        send(op, getLastScan, [op, reply, ssid, device, &clock, waitMs](const QDBusMessage &answer) {
            const QDBusReply<QDBusVariant> lastScan(answer);
            // Listening starts before the request, so a quick scan is not missed.
            auto *watch = new NetworkManagerSignal;
            watch->setParent(op->context);
            op->bus.connect(kService, device, kProperties, QStringLiteral("PropertiesChanged"), watch,
                            SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
            auto done = std::make_shared<bool>(false);
            // The one way out of a scan, taken on the signal, the timeout or a refusal. It stops
            // listening before it reads the access points, and a second call does nothing.
            auto list = [op, reply, device, watch, done] {
                if (std::exchange(*done, true))
                    return;
                op->bus.disconnect(kService, device, kProperties, QStringLiteral("PropertiesChanged"), watch,
                                   SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
                watch->deleteLater();
                listAccessPoints(op, device, reply);
            };
            const qlonglong before = lastScan.isValid() ? lastScan.value().variant().toLongLong() : 0;
            watch->onProperties = [list, before](const QString &interface, const QVariantMap &changed) {
                const QVariant now = changed.value(QStringLiteral("LastScan"));
                // This signal also comes for other interfaces and properties. With 81200 read
                // before, a change that carries only Bitrate is ignored, while LastScan 84950 ends
                // the scan.
                if (interface == kWireless && now.isValid() && now.toLongLong() != before)
                    list();
            };
            QVariantMap options;
            // Naming the SSID makes the scan probe for that network, which is how one that hides
            // its name can be found.
            if (ssid)
                options.insert(QStringLiteral("ssids"), QVariant::fromValue(QByteArrayList{*ssid}));
            send(op, method(device, kWireless, QStringLiteral("RequestScan"), {options}),
                 [list, watch = QPointer<NetworkManagerSignal>(watch), done, lastScan, &clock,
                  waitMs](const QDBusMessage &answer) {
                // The scan may have finished, and its watch gone, before this answer came.
                if (*done || !watch)
                    return;
                // A refused scan (one is running already) or a NetworkManager without LastScan:
                // the access points it knows now are the answer.
                if (failed(answer) || !lastScan.isValid()) {
                    list();
                    return;
                }
                // Running out of time isn't an error: the access points known by then are listed.
                // If the signal came first, the timer's call finds done set.
                clock.after(waitMs, watch, list);
            });
        });
    });
}

void NetworkManagerWifi::associate(const WifiAccessPoint &accessPoint, const std::optional<QString> &password,
                                   QObject *context, std::function<void(std::optional<QString>)> reply)
{
    auto op = std::make_shared<Op>(Op{m_bus, m_timeouts.callMs, context});
    Clock &clock = m_clock;
    const qint64 waitMs = m_timeouts.joinMs;
    // Each join gets a fresh uuid, so two attempts at the same network share neither a connection
    // nor a secret.
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const ConnectionSettings settings = settingsFor(accessPoint, uuid, userName());
    // The secret goes to NetworkManager only in the agent's answer: never on a command line, in
    // a log, in the connection or in a file.
    const std::optional<NetworkManagerSecretAgent::Secret> secret = secretFor(accessPoint.security, password);
    // The agent belongs to this object and may go while calls are under way, so each later step
    // checks the pointer before using it.
    const QPointer<NetworkManagerSecretAgent> agent = m_agent;
    const QString point = accessPoint.id;
    findDevice(op, [op, reply, settings, secret, agent, uuid, point, &clock, waitMs](const QString &device) {
        // Returning here leaves nothing to clean up, as the secret reaches the agent only further
        // down.
        if (device.isEmpty()) {
            reply(textKey(QStringLiteral("No Wi-Fi interface")));
            return;
        }
        // A join that failed keeps no secret; a password the agent saw refused is incorrect.
        auto failure = [agent, uuid](uint reason) {
            // Asked before forget, so the answer can't depend on what that clears. If it is true,
            // reason 9 becomes 10, and the user reads that the password is incorrect and not that
            // one is needed.
            const bool refused = agent && agent->refused(uuid);
            if (agent)
                agent->forget(uuid);
            return joinFailure(refused ? kReasonLoginFailed : reason);
        };
        const QDBusMessage call
            = method(kManagerPath, kManager, QStringLiteral("AddAndActivateConnection"),
                     {QVariant::fromValue(settings), QVariant::fromValue(QDBusObjectPath(device)),
                      QVariant::fromValue(QDBusObjectPath(point))});
        // Open and enterprise networks have no secret of ours, so they need no registration and go
        // straight to the connection.
        if (!secret || !agent) {
            addAndActivate(op, call, clock, waitMs, failure, reply);
            return;
        }
        // NetworkManager asks for the password while it activates: the agent holds it and is
        // known before the connection exists. An agent registered already is answered with an
        // error, and serves all the same.
        agent->keep(uuid, *secret);
        const QDBusMessage announce = method(kAgentManagerPath, kAgentManager, QStringLiteral("Register"),
                                             {QString::fromLatin1(NetworkManagerSecretAgent::identifier)});
        // The answer isn't examined, but it is waited for, since the connection may be added only
        // after it. An agent manager that stays silent delays the join by up to the call timeout,
        // and then it goes ahead.
        send(op, announce, [op, call, failure, reply, &clock, waitMs](const QDBusMessage &) {
            addAndActivate(op, call, clock, waitMs, failure, reply);
        });
    });
}

void NetworkManagerWifi::disassociate(QObject *context, std::function<void()> reply)
{
    auto op = std::make_shared<Op>(Op{m_bus, m_timeouts.callMs, context});
    // The reply comes in every case, with no device or a refused call too, and says nothing of
    // success. Disconnecting the device also keeps NetworkManager from activating a connection on
    // it again by itself; the saved connection stays.
    findDevice(op, [op, reply](const QString &device) {
        if (device.isEmpty()) {
            reply();
            return;
        }
        send(op, method(device, kDevice, QStringLiteral("Disconnect")), [reply](const QDBusMessage &) { reply(); });
    });
}

#include "NetworkManagerWifi.moc"

#include "moc_NetworkManagerWifi.cpp"
