/*
 * Checks Wi-Fi from the naming and flag tables up to whole joins. Most behaviour tests put a mock
 * NetworkManager on a bus, then let start() build the D-Bus backend and the WifiManager over it;
 * one uses a fake backend instead. Replies from the bus arrive in real time through the event
 * loop, while the manager's own delays run on a ManualClock. Tests therefore wait with QTRY checks
 * and advance the clock by hand. The mock must exist and have its device before start(), and joins
 * need acceptJoins() first.
 */
#include "Model/Wifi/WifiManager.h"
#include "Model/Wifi/WifiNames.h"
#include "Platform/Wifi/ConnectionSettings.h"
#include "Platform/Wifi/NetworkManagerWifi.h"

#include "ManualClock.h"
#include "MockNetworkManager.h"
#include "TestMain.h"
#include "WifiBackendFake.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <pwd.h>
#include <unistd.h>

namespace {

const QString kManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kManager = QStringLiteral("org.freedesktop.NetworkManager");
const QString kWireless = QStringLiteral("org.freedesktop.NetworkManager.Device.Wireless");
const QString kDevice = QStringLiteral("org.freedesktop.NetworkManager.Device");
// The secrecy test searches command lines, messages and files for this exact text, so it must not
// occur anywhere by chance. It also goes between single quotes in the Python script, so it must
// hold no quote or backslash.
const QString kPassword = QStringLiteral("correct horse 7f3a9c");
// The RSN flags of an access point with a pre-shared key. They include the key flag 0x100 together
// with other bits.
constexpr uint kRsnPsk = 0x188;
// The template's join reads WpaFlags and knows the bare PSK key flag only.
constexpr int kWpaPskOnly = 0x100;

// AddAndActivateConnection as a real NetworkManager answers it for a user's connection whose
// password is agent-owned: it refuses a connection that is every user's or carries its password,
// and asks the registered agent for the password while it activates. The right one brings the
// connection up; a wrong one makes it ask again for a new one, and without one the connection
// goes down with "no secrets". It keeps the access point and the password it got for the test.
const char kJoinScript[] = R"py(
settings, device, point = args
security = settings.get('802-11-wireless-security', {})
if [str(p) for p in settings.get('connection', {}).get('permissions', [])] != ['user:%2:']:
    raise dbus.exceptions.DBusException('a connection of every user', name='org.freedesktop.NetworkManager.PermissionDenied')
if security and ('psk' in security or security.get('psk-flags') != 1):
    raise dbus.exceptions.DBusException('a password stored by the system', name='org.freedesktop.NetworkManager.Settings.InvalidSetting')
self.Set('org.freedesktop.NetworkManager', 'TestLastAccessPoint', point)
self.Set('org.freedesktop.NetworkManager', 'TestLastUuid', settings['connection']['uuid'])
connection, active = self.add_and_activate_connection(self, settings, device, point)
at = dict(manager=self, settings=settings, connection=connection, active=active, device=device, point=point)
def state(value, reason, at=at):
    state_changed = objects[at['active']]
    state_changed.Set('org.freedesktop.NetworkManager.Connection.Active', 'State', dbus.UInt32(value))
    state_changed.EmitSignal('org.freedesktop.NetworkManager.Connection.Active', 'StateChanged', 'uu', [dbus.UInt32(value), dbus.UInt32(reason)])
def answered(secrets, flags, at=at):
    psk = str(secrets.get('802-11-wireless-security', {}).get('psk', ''))
    at['manager'].Set('org.freedesktop.NetworkManager', 'TestLastPsk', psk)
    if psk == '%1':
        objects[at['device']].Set('org.freedesktop.NetworkManager.Device.Wireless', 'ActiveAccessPoint', at['point'])
        at['state'](2, 0)
    elif flags & 2:
        at['state'](4, 9)
    else:
        at['ask'](3)
def ask(flags, at=at):
    agent = getattr(objects['/org/freedesktop/NetworkManager/AgentManager'], 'agent', None)
    if agent is None:
        at['state'](4, 9)
        return False
    # Asked from the connection that owns NetworkManager's name, as the real one asks.
    at['manager'].connection.get_object(agent[0], '/org/freedesktop/NetworkManager/SecretAgent', introspect=False).GetSecrets(
        at['settings'], at['connection'], '802-11-wireless-security', ['psk'], dbus.UInt32(flags),
        dbus_interface='org.freedesktop.NetworkManager.SecretAgent', signature='a{sa{sv}}osasu',
        reply_handler=lambda secrets: at['answered'](secrets, flags), error_handler=lambda error: at['state'](4, 9))
    return False
at.update(state=state, answered=answered, ask=ask)
if security:
    objects[active].Set('org.freedesktop.NetworkManager.Connection.Active', 'State', dbus.UInt32(1))
    from gi.repository import GLib
    GLib.idle_add(ask, 1)
else:
    objects[device].Set('org.freedesktop.NetworkManager.Device.Wireless', 'ActiveAccessPoint', point)
ret = (connection, active)
)py";

// The name the user's connections carry in their permissions.
QString userName()
{
    // The lookup returns null for a user id that has no entry; the name is then empty.
    const passwd *entry = ::getpwuid(::geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

// Makes scan readings from name, strength and security. The ids count up from "ap0" in list order,
// because the size is read before the new entry is added, and every point gets the same frequency.
QList<WifiAccessPoint> points(const QList<std::tuple<QByteArray, int, WifiSecurity>> &list)
{
    QList<WifiAccessPoint> result;
    for (const auto &[ssid, rssi, security] : list)
        result.append({QStringLiteral("ap%1").arg(result.size()), ssid, rssi, 2437, security});
    return result;
}

// Writes each network as name@strength, such as "Home@-60", so that one comparison covers names,
// strengths and order.
QStringList names(const QList<WifiNetwork> &networks)
{
    QStringList result;
    for (const WifiNetwork &network : networks)
        result.append(network.name() + QLatin1Char('@') + QString::number(network.rssi));
    return result;
}

// A Qt message handler is a plain function without an object behind it, so the collected messages
// and the handler to pass them on to have to be globals.
QStringList g_messages;
QtMessageHandler g_previousHandler = nullptr;

// Keeps each message for the secrecy test and still passes it to the handler that was there
// before, so that the test's own output isn't lost.
void keepMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_messages.append(message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

class WifiTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void securityNames_data();
    void securityNames();
    void securityFromFlags_data();
    void securityFromFlags();
    void signalBars_data();
    void signalBars();
    void channelsAndBands_data();
    void channelsAndBands();
    void hostileNamesAreShownSafely_data();
    void hostileNamesAreShownSafely();
    void scanKeepsTheStrongestOfEachName();

    void powerOffAndOn();
    void aReadingTakenAcrossASwitchDoesNotUndoIt();
    void scanListsNetworksStrongestFirst();
    void joinsAnOpenNetworkAndLeavesIt();
    void joinsTheSecuredTwinWithThePasswordFromItsAgentOnly();
    void wrongPasswordFails();
    void deviceVanishingMidScan();
    void networkManagerThatFailsOrIsSilent();
    void noNetworkManagerIsNoHardware();

private:
    // Builds the clock, backend and manager. The mock in m_nm must already exist, since the
    // backend is given its bus.
    void start(const NetworkManagerWifi::Timeouts &timeouts = {2000, 10000, 45000});
    // Joins answered as kJoinScript says, with kPassword the right password.
    void acceptJoins();
    void joinAndWait(const QString &ssid, const QString &password, bool expected);

    // The objects build on each other: the backend takes the mock's bus and the clock, and the
    // manager takes the backend and the clock. The test that uses a fake backend leaves all four
    // empty.
    std::unique_ptr<MockNetworkManager> m_nm;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<NetworkManagerWifi> m_backend;
    std::unique_ptr<WifiManager> m_wifi;
    // The object path of the mock's Wi-Fi device, needed to add access points and to script its
    // methods.
    QString m_device;
};

// QtTest calls this after every test, also when a check ended it early. The manager goes first
// because it was built on the backend, then the backend, which was built on the mock's bus. The
// clock goes last, as both were given it.
void WifiTest::cleanup()
{
    m_wifi.reset();
    m_backend.reset();
    m_nm.reset();
    m_clock.reset();
}

void WifiTest::start(const NetworkManagerWifi::Timeouts &timeouts)
{
    m_clock = std::make_unique<ManualClock>();
    m_backend = std::make_unique<NetworkManagerWifi>(m_nm->bus(), *m_clock, timeouts);
    m_wifi = std::make_unique<WifiManager>(*m_backend, *m_clock);
}

// Prepares the mock for joining: an agent manager where the backend can register, three properties
// for the script to record into, and the script itself. The properties must be there before the
// script sets them.
void WifiTest::acceptJoins()
{
    m_nm->addAgentManager();
    // The value goes in as a QDBusVariant so that it is sent as a D-Bus variant. An object path
    // can't be empty, so "/" means that there is no access point yet.
    m_nm->mock(kManagerPath, QStringLiteral("AddProperty"), {kManager, QStringLiteral("TestLastAccessPoint"), QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusObjectPath(QStringLiteral("/"))))) });
    m_nm->mock(kManagerPath, QStringLiteral("AddProperty"), {kManager, QStringLiteral("TestLastPsk"), QVariant::fromValue(QDBusVariant(QString()))});
    m_nm->mock(kManagerPath, QStringLiteral("AddProperty"), {kManager, QStringLiteral("TestLastUuid"), QVariant::fromValue(QDBusVariant(QString()))});
    // Both placeholders are filled by a single arg() call: %1 becomes the right password and %2
    // the user whose connection the script accepts. The two signatures are the method's arguments
    // and its reply.
    m_nm->script(kManagerPath, kManager, QStringLiteral("AddAndActivateConnection"), QStringLiteral("a{sa{sv}}oo"),
                 QStringLiteral("oo"), QString::fromLatin1(kJoinScript).arg(kPassword, userName()));
}

// Starts a join by name and waits for its end, checking the expected outcome. Each round of the
// wait moves the test's clock on by 100 ms while the event loop lets the bus answer. The password
// may be wrong, as the result is compared with "expected" rather than with success.
void WifiTest::joinAndWait(const QString &ssid, const QString &password, bool expected)
{
    QSignalSpy finished(m_wifi.get(), &WifiManager::joinFinished);
    // The name is passed as the hexadecimal form of its bytes, since a network name is bytes and
    // need not be valid text.
    m_wifi->join(QString::fromLatin1(ssid.toUtf8().toHex()), password);
    // The manager names the network it is joining at once, before any answer has come.
    QCOMPARE(m_wifi->joining(), ssid.toUtf8());
    // The host answers in real time; the manager's own waits run on the test's clock.
    QTRY_VERIFY((m_clock->advance(100), finished.size() == 1));
    // The signal's second argument tells whether the join succeeded. On a mismatch the manager's
    // error text is printed.
    QVERIFY2(finished.first().at(1).toBool() == expected, qPrintable(m_wifi->lastErrorText()));
    QVERIFY(!m_wifi->joining());
}

void WifiTest::securityNames_data()
{
    QTest::addColumn<int>("raw");
    QTest::addColumn<QString>("name");
    // The position in this list is the raw value of the security type, from 0 to 15, so entries
    // can't be moved or left out. Several values share one name.
    const QStringList names{"None", "WEP", "WPA Personal", "WPA Personal", "WPA2 Personal", "Personal", "Dynamic WEP",
                            "Enterprise", "Enterprise", "Enterprise", "Enterprise", "WPA3 Personal", "WPA3 Enterprise",
                            "WPA2/WPA3 Personal", "Enhanced Open", "Enhanced Open"};
    for (int raw = 0; raw < names.size(); ++raw)
        QTest::addRow("%d", raw) << raw << names[raw];
    // Values on either side of the table must give an empty name and not read outside it; the test
    // casts them to the type unchecked.
    QTest::newRow("unknown") << -1 << "";
    QTest::newRow("outside the table") << 99 << "";
}

void WifiTest::securityNames()
{
    QFETCH(int, raw);
    QFETCH(QString, name);
    QCOMPARE(WifiNames::securityName(static_cast<WifiSecurity>(raw)), name);
}

// The three numbers are the access point's general flags, its WPA flags and its RSN flags. The key
// type shows in the high bits: 0x100 for a pre-shared key, 0x200 for EAP, 0x400 for SAE and 0x800
// for OWE.
void WifiTest::securityFromFlags_data()
{
    QTest::addColumn<uint>("flags");
    QTest::addColumn<uint>("wpa");
    QTest::addColumn<uint>("rsn");
    QTest::addColumn<WifiSecurity>("security");
    QTest::newRow("open") << 0u << 0u << 0u << WifiSecurity::none;
    // Only the general flag is set, with nothing in WPA or RSN: protected, but by neither of them,
    // so it counts as WEP.
    QTest::newRow("wep") << 1u << 0u << 0u << WifiSecurity::wep;
    QTest::newRow("wpa psk") << 1u << 0x10cu << 0u << WifiSecurity::wpaPersonal;
    QTest::newRow("wpa2 psk") << 1u << 0u << kRsnPsk << WifiSecurity::wpa2Personal;
    QTest::newRow("wpa and wpa2 psk") << 1u << 0x10cu << kRsnPsk << WifiSecurity::wpaPersonalMixed;
    QTest::newRow("sae") << 1u << 0u << 0x488u << WifiSecurity::wpa3Personal;
    // 0x588 holds both 0x400 and 0x100, so SAE and a pre-shared key are offered together and the
    // result is the transition type.
    QTest::newRow("sae and psk") << 1u << 0u << 0x588u << WifiSecurity::wpa3Transition;
    QTest::newRow("wpa2 eap") << 1u << 0u << 0x288u << WifiSecurity::wpa2Enterprise;
    QTest::newRow("wpa eap") << 1u << 0x20cu << 0u << WifiSecurity::wpaEnterprise;
    QTest::newRow("suite b") << 1u << 0u << 0x2288u << WifiSecurity::wpa3Enterprise;
    QTest::newRow("owe") << 1u << 0u << 0x888u << WifiSecurity::owe;
    // Such a network has no general flag, like an open one, so the RSN flags have to be looked at
    // before it is called open.
    QTest::newRow("owe transition") << 0u << 0u << 0x1000u << WifiSecurity::oweTransition;
}

void WifiTest::securityFromFlags()
{
    QFETCH(uint, flags);
    QFETCH(uint, wpa);
    QFETCH(uint, rsn);
    QFETCH(WifiSecurity, security);
    QCOMPARE(NetworkManagerWifi::securityFrom(flags, wpa, rsn), security);
}

// The rows sit on both sides of each limit: three bars down to -55, two down to -67 and one down
// to -80. Below that the current network keeps one bar, while the others drop to none.
void WifiTest::signalBars_data()
{
    QTest::addColumn<int>("rssi");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("other");
    // Zero means no reading for the current network and gives no bars. For another network it is
    // taken as a plain strength, above -55.
    QTest::newRow("no reading") << 0 << 0 << 3;
    QTest::newRow("-40") << -40 << 3 << 3;
    QTest::newRow("-55") << -55 << 3 << 3;
    QTest::newRow("-56") << -56 << 2 << 2;
    QTest::newRow("-67") << -67 << 2 << 2;
    QTest::newRow("-68") << -68 << 1 << 1;
    QTest::newRow("-80") << -80 << 1 << 1;
    QTest::newRow("-81") << -81 << 1 << 0;
    QTest::newRow("-85") << -85 << 1 << 0;
}

void WifiTest::signalBars()
{
    QFETCH(int, rssi);
    QFETCH(int, current);
    QFETCH(int, other);
    QCOMPARE(WifiNames::barsForCurrent(rssi), current);
    QCOMPARE(WifiNames::barsForOther(rssi), other);
}

// Channels are 5 MHz apart, counted from a base for each band: (5180 - 5000) / 5 = 36, (5825 -
// 5000) / 5 = 165 and (5955 - 5950) / 5 = 1. Channel 14 at 2484 stands outside the even spacing.
// Channel 1 exists in two bands, so the number alone doesn't tell the band.
void WifiTest::channelsAndBands_data()
{
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("band");
    QTest::newRow("2.4 first") << 2412 << 1 << "2.4 GHz";
    QTest::newRow("2.4 last") << 2484 << 14 << "2.4 GHz";
    QTest::newRow("5 GHz") << 5180 << 36 << "5 GHz";
    QTest::newRow("5 GHz top") << 5825 << 165 << "5 GHz";
    QTest::newRow("6 GHz") << 5955 << 1 << "6 GHz";
    QTest::newRow("none") << 0 << 0 << "";
    // A frequency outside the three bands gives channel 0 and no band name, the same as no
    // frequency at all.
    QTest::newRow("unnamed band") << 900 << 0 << "";
}

void WifiTest::channelsAndBands()
{
    QFETCH(int, frequency);
    QFETCH(int, channel);
    QFETCH(QString, band);
    QCOMPARE(WifiNames::channel(frequency), channel);
    QCOMPARE(WifiNames::band(frequency), band);
    // NetworkManager reports strength as a percentage, and the backend turns it into dBm on a
    // straight line from -100 to -40. For 55 that is -100 + 55 × 0.6 = -67. The expected strengths
    // in the scan tests follow from this.
    QCOMPARE(NetworkManagerWifi::dbmFromStrength(100), -40);
    QCOMPARE(NetworkManagerWifi::dbmFromStrength(0), -100);
    QCOMPARE(NetworkManagerWifi::dbmFromStrength(55), -67);
}

void WifiTest::hostileNamesAreShownSafely_data()
{
    QTest::addColumn<QByteArray>("ssid");
    QTest::addColumn<QString>("shown");
    // Each of the three control characters becomes one replacement character. The "[2J" after the
    // escape is ordinary text and stays, harmless without it.
    QTest::newRow("control characters") << QByteArray("Cafe\x07\n\x1b[2J") << QString("Cafe\uFFFD\uFFFD\uFFFD[2J");
    QTest::newRow("invalid utf-8") << QByteArray("Net\xff\xfe") << QString("Net\uFFFD\uFFFD");
    // The three bytes are one valid character, U+202E, which would reverse the text after it. The
    // literal is split because the "e" of "evil" would otherwise be read as part of the
    // hexadecimal escape.
    QTest::newRow("direction override") << QByteArray("\xe2\x80\xae" "evil") << QString("\uFFFDevil");
    // 32 bytes is the longest network name there can be; it is shown in full.
    QTest::newRow("32 bytes") << QByteArray(32, 'w') << QString(32, u'w');
    QTest::newRow("option-like") << QByteArray("-rf") << QString("-rf");
    // Accents and emoji are valid UTF-8 and come through unchanged, so the filter doesn't simply
    // replace everything outside ASCII.
    QTest::newRow("emoji") << QByteArray("caf\xc3\xa9 \xf0\x9f\x93\xb6") << QString::fromUtf8("café 📶");
}

void WifiTest::hostileNamesAreShownSafely()
{
    QFETCH(QByteArray, ssid);
    QFETCH(QString, shown);
    QCOMPARE(WifiNames::displayName(ssid), shown);
}

// Six sightings shrink to three networks. The nameless one is dropped although it is the
// strongest, and the result runs from strong to weak.
void WifiTest::scanKeepsTheStrongestOfEachName()
{
    const QList<WifiNetwork> networks = WifiNetworks::fromScan(points({
        {"Home", -70, WifiSecurity::wpa2Personal},
        {"", -30, WifiSecurity::none},
        {"Cafe", -60, WifiSecurity::none},
        {"Home", -60, WifiSecurity::wpa2Personal},
        {"Cafe", -60, WifiSecurity::wep},
        {"Far", -90, WifiSecurity::none},
    }));
    // "Home" was seen at -70 and at -60; the stronger reading is kept.
    QCOMPARE(names(networks), (QStringList{"Home@-60", "Cafe@-60", "Far@-90"}));
    // On equal strength the first sighting stays.
    QCOMPARE(networks[1].security, WifiSecurity::none);
    // The ids count from zero, so "ap3" is the fourth entry, the stronger "Home". The access point
    // to join must come from the same sighting as the strength.
    QCOMPARE(networks[0].accessPoint, QStringLiteral("ap3"));
}

// Follows the radio through off and on. The shown state changes at once, the host follows over the
// bus, and a reading after the settling time brings the network list into line.
void WifiTest::powerOffAndOn()
{
    m_nm = std::make_unique<MockNetworkManager>();
    QVERIFY(m_nm->isRunning());
    m_device = m_nm->addWifiDevice();
    m_nm->addAccessPoint(m_device, QStringLiteral("ap1"), "Home", 5180, 80, kRsnPsk, true);
    start();
    // The first reading comes over the bus after start() has returned, so the device has to be
    // waited for. The checks after this one need its values.
    QTRY_VERIFY(m_wifi->hasHardware());
    QVERIFY(m_wifi->isOn());
    // The name, address and rate are the mock device's own values; this test doesn't set them.
    QCOMPARE(m_wifi->interfaceName(), QStringLiteral("wlan0"));
    QCOMPARE(m_wifi->hardwareAddress(), QStringLiteral("11:22:33:44:55:66"));
    QCOMPARE(m_wifi->txRate(), 5.4);

    m_wifi->scan();
    QTRY_VERIFY(!m_wifi->scanning());
    QCOMPARE(m_wifi->networks().size(), 1);

    QSignalSpy isOn(m_wifi.get(), &WifiManager::isOnChanged);
    // isOn must already be false on the next line, before the host has answered. Only then does
    // the test wait for the host's property to change.
    m_wifi->setPower(false);
    QVERIFY(!m_wifi->isOn());
    QTRY_COMPARE(m_nm->property(kManagerPath, kManager, QStringLiteral("WirelessEnabled")).toBool(), false);
    m_clock->advance(WifiManager::settleAfterPowerMs);
    QTRY_VERIFY(m_wifi->networks().isEmpty());
    QCOMPARE(m_wifi->rssi(), 0);
    // One signal in all: the reading after the switch confirms the state and doesn't flip it back
    // and forth.
    QCOMPARE(isOn.size(), 1);

    m_wifi->setPower(true);
    QTRY_COMPARE(m_nm->property(kManagerPath, kManager, QStringLiteral("WirelessEnabled")).toBool(), true);
    m_clock->advance(WifiManager::settleAfterPowerMs);
    // The list fills again without a call to scan(): switching on leads to one by itself.
    QTRY_COMPARE(m_wifi->networks().size(), 1);
    QVERIFY(m_wifi->isOn());
    QVERIFY(!m_wifi->lastError());
}

// The periodic reading on its way when the user switches the radio off was taken before the
// switch: the switch stands, and the next reading is one taken after it. Later readings still
// follow the host, which may turn the radio on by itself.
void WifiTest::aReadingTakenAcrossASwitchDoesNotUndoIt()
{
    // The fake backend takes the place of the bus here, so that a reading can be under way at the
    // moment of the switch.
    WifiBackendFake host;
    host.interface = WifiInterfaceReading{};
    host.interface->powered = true;
    ManualClock clock;
    WifiManager wifi(host, clock);
    QTRY_VERIFY(wifi.isOn());

    QSignalSpy isOn(&wifi, &WifiManager::isOnChanged);
    // Starts the periodic reading. The switch follows before the event loop runs again, so the
    // reading's result arrives only after it.
    clock.advance(WifiManager::refreshIntervalMs);
    wifi.setPower(false);
    QVERIFY(!wifi.isOn());
    QTRY_VERIFY(!host.interface->powered);
    clock.advance(WifiManager::settleAfterPowerMs);
    QTRY_VERIFY(!wifi.isOn());
    // The count shows more than the final state does: had the older reading turned the radio on
    // even briefly, there would be further signals.
    QCOMPARE(isOn.size(), 1);

    // The host turns the radio on without being asked, and the next periodic reading has to show
    // it.
    host.interface->powered = true;
    clock.advance(WifiManager::refreshIntervalMs);
    QTRY_VERIFY(wifi.isOn());
}

// Lists networks with awkward names from a real scan request and checks their order, their texts
// and the rows of the model.
void WifiTest::scanListsNetworksStrongestFirst()
{
    m_nm = std::make_unique<MockNetworkManager>();
    QVERIFY(m_nm->isRunning());
    m_device = m_nm->addWifiDevice();
    m_nm->addAccessPoint(m_device, QStringLiteral("weak"), "Weak", 2412, 20, 0, false);
    m_nm->addAccessPoint(m_device, QStringLiteral("ctl"), "Bell\x07Tower", 2437, 90, kRsnPsk, true);
    m_nm->addAccessPoint(m_device, QStringLiteral("bad"), "\xff\xfe\xfd", 5180, 60, 0, false);
    m_nm->addAccessPoint(m_device, QStringLiteral("long"), QByteArray(32, 'x'), 5955, 70, 0x488, true);
    // The strongest of all, but without a name, so it must be missing from the list.
    m_nm->addAccessPoint(m_device, QStringLiteral("empty"), QByteArray(), 2462, 100, 0, false);
    start();
    QTRY_VERIFY(m_wifi->hasHardware());
    QSignalSpy scanning(m_wifi.get(), &WifiManager::scanningChanged);
    m_wifi->scan();
    // A second request while the first scan is running adds nothing. The two signals counted below
    // are one start and one end.
    m_wifi->scan();
    QVERIFY(m_wifi->scanning());
    QTRY_VERIFY(!m_wifi->scanning());
    QCOMPARE(scanning.size(), 2);
    QCOMPARE(m_nm->property(m_device, kWireless, QStringLiteral("LastScan")).toLongLong(), 1001);
    // The strengths follow from the percentages: 90 gives -46, 70 gives -58, 60 gives -64 and 20
    // gives -88. The list holds the names as shown, with the bell character and the invalid bytes
    // replaced.
    QCOMPARE(names(m_wifi->networks()),
             (QStringList{"Bell\uFFFDTower@-46", QString(32, u'x') + "@-58", "\uFFFD\uFFFD\uFFFD@-64", "Weak@-88"}));
    WifiNetworkListModel *list = m_wifi->otherNetworkList();
    // Nothing is joined, so all four networks are among the others.
    QCOMPARE(list->rowCount(), 4);
    // Row 1 is the point at 5955 MHz with the SAE flags, hence the 6 GHz band and WPA3.
    QCOMPARE(list->index(1).data(WifiNetworkListModel::DetailRole).toString(), QStringLiteral("6 GHz · Secured"));
    QCOMPARE(list->index(1).data(WifiNetworkListModel::SecurityNameRole).toString(), QStringLiteral("WPA3 Personal"));
    QCOMPARE(list->index(3).data(WifiNetworkListModel::DetailRole).toString(), QStringLiteral("2.4 GHz · Open"));
    // -88 is below the last limit, so a network that isn't joined shows no bars.
    QCOMPARE(list->index(3).data(WifiNetworkListModel::BarsRole).toInt(), 0);
}

// Joins a network without a password, checks what the manager then reports about it, and leaves it
// again. The secured "Home" stays in the list as the other network throughout.
void WifiTest::joinsAnOpenNetworkAndLeavesIt()
{
    m_nm = std::make_unique<MockNetworkManager>();
    QVERIFY(m_nm->isRunning());
    m_device = m_nm->addWifiDevice();
    m_nm->addAccessPoint(m_device, QStringLiteral("cafe"), "Cafe", 2437, 75, 0, false);
    m_nm->addAccessPoint(m_device, QStringLiteral("home"), "Home", 5180, 60, kRsnPsk, true, kWpaPskOnly);
    acceptJoins();
    // Leaving is played by a script that sets the device's active access point to "/", the path
    // that stands for none.
    m_nm->script(m_device, kDevice, QStringLiteral("Disconnect"), QString(), QString(),
                 QStringLiteral("self.Set('%1', 'ActiveAccessPoint', dbus.ObjectPath('/'))").arg(kWireless));
    start();
    QTRY_VERIFY(m_wifi->hasHardware());
    m_wifi->scan();
    QTRY_COMPARE(m_wifi->networks().size(), 2);
    QVERIFY(!m_wifi->showsCurrentNetwork());

    // A password given for an open network must not be used. The recorded password, checked below,
    // therefore stays at its initial empty text.
    joinAndWait(QStringLiteral("Cafe"), QStringLiteral("ignored"), true);
    QTRY_COMPARE(m_wifi->ssidName(), QStringLiteral("Cafe"));
    QCOMPARE(m_nm->property(kManagerPath, kManager, QStringLiteral("TestLastPsk")).toString(), QString());
    QVERIFY(m_wifi->showsCurrentNetwork());
    // Strength 75 is -100 + 75 × 0.6 = -55, which is just enough for three bars.
    QCOMPARE(m_wifi->rssi(), -55);
    QCOMPARE(m_wifi->currentBars(), 3);
    QCOMPARE(m_wifi->security(), QStringLiteral("None"));
    QVERIFY(!m_wifi->currentSecure());
    QCOMPARE(m_wifi->channel(), 6);
    QCOMPARE(m_wifi->band(), QStringLiteral("2.4 GHz"));
    // The joined network moves out of the list of others, which leaves "Home".
    QCOMPARE(m_wifi->otherNetworkList()->rowCount(), 1);

    m_wifi->disconnect();
    // The reading that notices the end of the connection comes only after the settling time.
    m_clock->advance(WifiManager::settleAfterPowerMs);
    QTRY_VERIFY(!m_wifi->associated());
    QCOMPARE(m_wifi->rssi(), 0);
    QCOMPARE(m_wifi->otherNetworkList()->rowCount(), 2);
}

// Two access points share a name, one open and one secured, and the join must go to the secured
// one. The rest follows the password: NetworkManager gets it through the agent, and it must not
// turn up anywhere else.
void WifiTest::joinsTheSecuredTwinWithThePasswordFromItsAgentOnly()
{
    m_nm = std::make_unique<MockNetworkManager>();
    QVERIFY(m_nm->isRunning());
    m_device = m_nm->addWifiDevice();
    // An open twin seen first, a secured one stronger: the row is the secured network.
    const QString open = m_nm->addAccessPoint(m_device, QStringLiteral("twinopen"), "Twin", 2412, 40, 0, false);
    const QString secured = m_nm->addAccessPoint(m_device, QStringLiteral("twinsecure"), "Twin", 5180, 90, kRsnPsk, true, kWpaPskOnly);
    // The check on the joined access point further down means something only if the two paths
    // differ.
    QVERIFY(open != secured);
    acceptJoins();
    g_messages.clear();
    // Installed before start(), so the messages of the backend's set-up are kept as well as those
    // of the join. The former handler is put back once the join has ended.
    g_previousHandler = qInstallMessageHandler(keepMessage);
    start();
    QTRY_VERIFY(m_wifi->hasHardware());
    m_wifi->scan();
    QTRY_COMPARE(m_wifi->networks().size(), 1);
    QVERIFY(m_wifi->networks().first().secure());

    joinAndWait(QStringLiteral("Twin"), kPassword, true);
    qInstallMessageHandler(g_previousHandler);
    // The script records the access point it was asked to join; it has to be the secured twin's
    // path.
    QCOMPARE(m_nm->property(kManagerPath, kManager, QStringLiteral("TestLastAccessPoint")).value<QDBusObjectPath>().path(),
             secured);
    // The secret reached NetworkManager in the agent's answer ...
    QCOMPARE(m_nm->property(kManagerPath, kManager, QStringLiteral("TestLastPsk")).toString(), kPassword);
    QVERIFY(!m_wifi->lastError());
    // ... which another client of the bus does not get ...
    const QString uuid = m_nm->property(kManagerPath, kManager, QStringLiteral("TestLastUuid")).toString();
    QVERIFY(!uuid.isEmpty());
    // A second connection to the same bus, with its own name there. The agent has to tell it from
    // the connection that owns NetworkManager's name.
    QDBusConnection stranger = m_nm->connectOther(QStringLiteral("stranger"));
    // Addressed to the unique name of the connection on which the backend registered its agent, as
    // no well-known name is needed to reach it.
    QDBusMessage ask = QDBusMessage::createMethodCall(m_nm->bus().baseService(), QStringLiteral("/org/freedesktop/NetworkManager/SecretAgent"),
                                                      QStringLiteral("org.freedesktop.NetworkManager.SecretAgent"), QStringLiteral("GetSecrets"));
    // The request carries the uuid of the real connection and asks for the right setting, so a
    // refusal can only be due to who is asking.
    ask << QVariant::fromValue(ConnectionSettings{{QStringLiteral("connection"), {{QStringLiteral("uuid"), uuid}}}})
        << QVariant::fromValue(QDBusObjectPath(QStringLiteral("/x"))) << QStringLiteral("802-11-wireless-security")
        << QStringList{QStringLiteral("psk")} << 1u;
    // The agent answers from this same process and thread. A blocking call would keep the event
    // loop from running, and the agent could never reply.
    const QDBusPendingCall asked = stranger.asyncCall(ask, 5000);
    QTRY_VERIFY(asked.isFinished());
    QCOMPARE(asked.reply().errorName(), QStringLiteral("org.freedesktop.NetworkManager.SecretAgent.NotAuthorized"));
    QDBusConnection::disconnectFromBus(stranger.name());
    // ... nor anything else: no process's command line, no message, no file of ours.
    QDirIterator processes(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (processes.hasNext()) {
        // Folders in /proc that aren't processes have no such file, and a process may end during
        // the walk. Whatever can't be opened is skipped.
        QFile cmdline(processes.next() + QStringLiteral("/cmdline"));
        if (cmdline.open(QIODevice::ReadOnly))
            QVERIFY2(!cmdline.readAll().contains(kPassword.toUtf8()), qPrintable(cmdline.fileName()));
    }
    for (const QString &message : std::as_const(g_messages))
        QVERIFY(!message.contains(kPassword));
    // Walks the whole home folder, hidden files and subfolders included, since settings and caches
    // usually lie in hidden folders.
    QDirIterator files(QDir::homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            QVERIFY2(!file.readAll().contains(kPassword.toUtf8()), qPrintable(file.fileName()));
    }
}

// The script asks for the password once and gets the wrong one, then asks again for a new one.
// Whether that is answered wrongly or refused, the connection goes down with reason 9, which the
// manager must report as an incorrect password.
void WifiTest::wrongPasswordFails()
{
    m_nm = std::make_unique<MockNetworkManager>();
    QVERIFY(m_nm->isRunning());
    m_device = m_nm->addWifiDevice();
    m_nm->addAccessPoint(m_device, QStringLiteral("home"), "Home", 5180, 60, kRsnPsk, true, kWpaPskOnly);
    acceptJoins();
    start();
    QTRY_VERIFY(m_wifi->hasHardware());
    m_wifi->scan();
    QTRY_COMPARE(m_wifi->networks().size(), 1);

    joinAndWait(QStringLiteral("Home"), QStringLiteral("wrong"), false);
    QCOMPARE(m_wifi->lastError(), QStringLiteral("The password is incorrect."));
    QVERIFY(!m_wifi->associated());
    // The failed connection, and the secret in it, are not kept.
    auto kept = [this] {
        // A list of object paths arrives as a QDBusArgument that is still packed, so it has to be
        // read out into a typed list.
        QList<QDBusObjectPath> paths;
        m_nm->property(QStringLiteral("/org/freedesktop/NetworkManager/Settings"),
                       QStringLiteral("org.freedesktop.NetworkManager.Settings"), QStringLiteral("Connections"))
                .value<QDBusArgument>()
            >> paths;
        return paths;
    };
    // The removal goes over the bus and may come after the join has been reported as failed, hence
    // the wait.
    QTRY_VERIFY(kept().isEmpty());

    // A name that is no longer in range fails without reaching NetworkManager.
    m_wifi->join(QString::fromLatin1(QByteArray("Gone").toHex()), QString());
    // The error is there as soon as join() returns, without a turn of the event loop.
    QCOMPARE(m_wifi->lastError(), QStringLiteral("Gone is out of range"));
}

// The device disappears while it is handling the scan request. The scan must still come to an end,
// with an empty list, and the next periodic reading must report that there is no hardware.
void WifiTest::deviceVanishingMidScan()
{
    m_nm = std::make_unique<MockNetworkManager>();
    QVERIFY(m_nm->isRunning());
    m_device = m_nm->addWifiDevice();
    m_nm->addAccessPoint(m_device, QStringLiteral("home"), "Home", 5180, 60, kRsnPsk, true);
    start();
    QTRY_VERIFY(m_wifi->hasHardware());
    // The script removes the device's own object from the mock, so it is gone by the time the
    // backend asks for anything more.
    m_nm->script(m_device, kWireless, QStringLiteral("RequestScan"), QStringLiteral("a{sv}"), QString(),
                 QStringLiteral("objects['/org/freedesktop/NetworkManager'].RemoveObject(self.path)"));
    m_wifi->scan();
    // Each round moves the clock on by half a second, so that any wait the scan has on the test's
    // clock can run out.
    QTRY_VERIFY((m_clock->advance(500), !m_wifi->scanning()));
    QVERIFY(m_wifi->networks().isEmpty());
    m_clock->advance(WifiManager::refreshIntervalMs);
    QTRY_VERIFY(!m_wifi->hasHardware());
    QVERIFY(!m_wifi->isOn());
}

// Takes the mock through a refused change, an answer that comes too late, a recovery and a plain
// error. None of them may block the caller, and the manager must find the device again once the
// answers are good.
void WifiTest::networkManagerThatFailsOrIsSilent()
{
    m_nm = std::make_unique<MockNetworkManager>();
    QVERIFY(m_nm->isRunning());
    m_device = m_nm->addWifiDevice();
    // The first time-out is cut to 300 ms, so that the two-second sleep in the script below lasts
    // longer than it.
    start({300, 10000, 45000});
    QTRY_VERIFY(m_wifi->hasHardware());

    m_nm->script(kManagerPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
                 QStringLiteral("ssv"), QString(),
                 QStringLiteral("raise dbus.exceptions.DBusException('Not authorized', name='org.freedesktop.NetworkManager.PermissionDenied')"));
    m_wifi->setPower(false);
    // The message joins the manager's own sentence and the text that came with the host's error.
    QTRY_COMPARE(m_wifi->lastError(), QStringLiteral("Couldn't turn Wi-Fi off. Not authorized"));

    // An answer that never comes in time: the request ends by its time-out, nothing waits for it.
    m_nm->script(kManagerPath, kManager, QStringLiteral("GetDevices"), QString(), QStringLiteral("ao"),
                 QStringLiteral("import time\ntime.sleep(2)\nret = []"));
    QElapsedTimer timer;
    timer.start();
    m_clock->advance(WifiManager::refreshIntervalMs);
    // Moving the clock starts the reading, which has to return at once instead of waiting out the
    // 300 ms. Only the QTRY check that follows gives the time-out a chance to pass.
    QVERIFY2(timer.elapsed() < 100, qPrintable(QString::number(timer.elapsed())));
    QTRY_VERIFY(!m_wifi->hasHardware());

    m_nm->script(kManagerPath, kManager, QStringLiteral("GetDevices"), QString(), QStringLiteral("ao"),
                 QStringLiteral("ret = [k for k in objects.keys() if '/Devices/' in k]"));
    // A single reading might not do: the mock may still be asleep and answer late again. Each
    // round therefore starts a new reading until one succeeds.
    QTRY_VERIFY((m_clock->advance(WifiManager::refreshIntervalMs), m_wifi->hasHardware()));
    m_nm->script(kManagerPath, kManager, QStringLiteral("GetDevices"), QString(), QStringLiteral("ao"),
                 QStringLiteral("raise dbus.exceptions.DBusException('broken', name='org.freedesktop.NetworkManager.Failed')"));
    // An error in answer to the list of devices counts as no hardware, just like an answer that
    // never came.
    QTRY_VERIFY((m_clock->advance(WifiManager::refreshIntervalMs), !m_wifi->hasHardware()));
}

// Without a NetworkManager the manager must still answer every call: power, scan and join each
// come to an end instead of hanging.
void WifiTest::noNetworkManagerIsNoHardware()
{
    m_nm = std::make_unique<MockNetworkManager>(false);
    QVERIFY(m_nm->isRunning());
    start();
    m_wifi->setPower(true);
    // The switch is shown as on straight away, before anything is known about the host. That is
    // also why the scan below starts at all.
    QVERIFY(m_wifi->isOn());
    m_wifi->scan();
    QVERIFY(m_wifi->scanning());
    QTRY_VERIFY(!m_wifi->scanning());
    // The reading a second later shows the radio off again, and no scan starts.
    QSignalSpy scanning(m_wifi.get(), &WifiManager::scanningChanged);
    m_clock->advance(WifiManager::settleAfterPowerMs);
    QTRY_VERIFY(!m_wifi->isOn());
    QCOMPARE(scanning.size(), 0);
    QVERIFY(!m_wifi->hasHardware());
    QVERIFY(m_wifi->networks().isEmpty());
    QSignalSpy finished(m_wifi.get(), &WifiManager::joinFinished);
    // This form of join() takes the network itself, so it gets past the search by name, which
    // would fail here with an empty list. The failure then has to come from the backend.
    m_wifi->join(WifiNetwork{"Cafe", -50, 1, QString(), WifiSecurity::none, QStringLiteral("/x")}, std::nullopt);
    QTRY_VERIFY((m_clock->advance(100), finished.size() == 1));
    QCOMPARE(m_wifi->lastError(), QStringLiteral("Wi-Fi couldn't look for networks."));
}

ORVO_TEST_MAIN(WifiTest)
#include "tst_wifi.moc"
