/*
 * Mirrors the host's Wi-Fi in properties and carries out scans, joins and power switches through
 * asynchronous backend requests. Interface readings pass through read, which discards one
 * overtaken by a power switch, to apply, where fields are assigned one by one and signal when they
 * change. Scans replace the network list, from which a second list without the current network is
 * derived. Joins, power switches and disconnects don't take their outcome as the new state: they
 * wait a settling time, then read the interface again.
 */
#include "Model/Wifi/WifiManager.h"

#include "Core/Localization/Localization.h"
#include "Core/Properties/AssignChanged.h"
#include "Model/Wifi/WifiNames.h"
#include "Platform/Wifi/WifiBackend.h"

WifiManager::WifiManager(WifiBackend &backend, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_backend(backend)
    , m_clock(clock)
{
    // The current-network row is computed from these five fields, so a change to one of them
    // announces the whole row. Connected ahead of the first refresh, so that its changes are
    // forwarded too.
    for (auto changed : {&WifiManager::isOnChanged, &WifiManager::rssiChanged, &WifiManager::ssidChanged,
                         &WifiManager::securityChanged, &WifiManager::ipAddressChanged}) {
        connect(this, changed, this, &WifiManager::currentNetworkChanged);
    }
    // The second list depends on the current SSID as well as on the scan, so moving to another
    // network rebuilds it without a new scan.
    connect(this, &WifiManager::ssidChanged, this, &WifiManager::updateOtherNetworks);
    refresh();
    m_timer = m_clock.every(refreshIntervalMs, this, [this] { refresh(); });
}

// Stores value and emits the given signal if assignChanged reports a change; a tick that reads the
// same values therefore notifies nobody.
template <typename T>
void WifiManager::assign(T &field, const T &value, void (WifiManager::*changed)())
{
    if (!assignChanged(field, value))
        return;
    Q_EMIT(this->*changed)();
}

QString WifiManager::ssidName() const
{
    return m_ssid ? WifiNames::displayName(*m_ssid) : QString();
}

QString WifiManager::joiningName() const
{
    return m_joining ? WifiNames::displayName(*m_joining) : QString();
}

// Hex of the raw SSID bytes, the form join(networkId) decodes; the display name wouldn't do, since
// different SSIDs can show alike.
QString WifiManager::joiningId() const
{
    return m_joining ? QString::fromLatin1(m_joining->toHex()) : QString();
}

// The row is shown by power and signal strength, not by SSID, so it needs a name even when the
// reading carries none.
QString WifiManager::currentNetworkName() const
{
    return m_ssid ? ssidName() : L(QStringLiteral("Connected network"));
}

int WifiManager::currentBars() const
{
    return WifiNames::barsForCurrent(m_rssi);
}

QString WifiManager::currentDetail() const
{
    return m_ipAddress ? LF(QStringLiteral("Connected · %@"), {*m_ipAddress}) : L(QStringLiteral("Connected"));
}

void WifiManager::refresh()
{
    read({});
}

// Callers that arrive while a reading is under way share it: their callback is queued before the
// early return and runs once a reading is applied. With no callback this is a plain refresh.
void WifiManager::read(std::function<void()> then)
{
    if (then)
        m_afterRead.append(std::move(then));
    // A host slower than the tick skips a tick rather than piling up reads.
    if (m_reading)
        return;
    m_reading = true;
    // begun holds the switch count at the start. If it is 4 and a switch is asked (5) and lands
    // (6) meanwhile, the reading is discarded. The callbacks stay queued for the next one.
    m_backend.readInterface(this, [this, begun = m_powerSwitches](std::optional<WifiInterfaceReading> reading) {
        m_reading = false;
        // A reading taken across a power switch may show the radio as it was and undo the switch;
        // it is read again once no switch is on its way.
        if (begun != m_powerSwitches || m_switchesLanding > 0) {
            // While a switch is still on its way the retry is left to setPower, whose last landing
            // sees m_readDropped and reads again.
            if (m_switchesLanding > 0)
                m_readDropped = true;
            else
                read({});
            return;
        }
        apply(reading);
        // The queue is emptied before the callbacks run, so one that calls read again joins a new
        // round instead of changing the list being walked.
        const QList<std::function<void()>> waiting = std::exchange(m_afterRead, {});
        for (const std::function<void()> &fn : waiting)
            fn();
    });
}

void WifiManager::apply(const std::optional<WifiInterfaceReading> &reading)
{
    // No reading counts as no hardware, and the radio shows as off.
    if (!reading) {
        assign(m_hasHardware, false, &WifiManager::hasHardwareChanged);
        setIsOn(false);
        return;
    }
    assign(m_hasHardware, true, &WifiManager::hasHardwareChanged);
    assign(m_interfaceName, reading->name.isEmpty() ? QStringLiteral("wlan0") : reading->name,
           &WifiManager::interfaceNameChanged);
    // Must come before the signal strength below, which is forced to 0 when m_isOn is false.
    setIsOn(reading->powered);
    assign(m_ssid, reading->ssid, &WifiManager::ssidChanged);
    assign(m_rssi, m_isOn ? reading->rssi : 0, &WifiManager::rssiChanged);
    assign(m_noise, reading->noise, &WifiManager::noiseChanged);
    assign(m_txRate, reading->txRate, &WifiManager::txRateChanged);
    assign(m_hardwareAddress, reading->hardwareAddress, &WifiManager::hardwareAddressChanged);
    assign(m_channel, WifiNames::channel(reading->frequency), &WifiManager::channelChanged);
    assign(m_band, WifiNames::band(reading->frequency), &WifiManager::bandChanged);
    assign(m_security, WifiNames::securityName(reading->security), &WifiManager::securityChanged);
    assign(m_ipAddress, reading->ipv4, &WifiManager::ipAddressChanged);
}

void WifiManager::scan()
{
    if (!m_isOn || m_scanning)
        return;
    setScanning(true);
    // The list is replaced before scanning turns false, so whoever reacts to the end of the scan
    // finds the new networks.
    m_backend.scan(std::nullopt, this, [this](std::optional<QList<WifiAccessPoint>> found) {
        // A failed scan publishes an empty list, so scanning always ends.
        setNetworks(found ? WifiNetworks::fromScan(*found) : QList<WifiNetwork>());
        setScanning(false);
    });
}

void WifiManager::join(const QString &networkId, const QString &password)
{
    // The id is the SSID in hex, compared as bytes with the rows of the last scan.
    const QByteArray ssid = QByteArray::fromHex(networkId.toLatin1());
    for (const WifiNetwork &network : networks()) {
        if (network.ssid == ssid) {
            join(network, network.secure() ? std::optional<QString>(password) : std::nullopt);
            return;
        }
    }
    setLastError(LF(QStringLiteral("%@ is out of range"), {WifiNames::displayName(ssid)}));
    Q_EMIT joinFinished(networkId, false);
}

void WifiManager::join(const WifiNetwork &network, const std::optional<QString> &password)
{
    setLastError(std::nullopt);
    setJoining(network.ssid);
    const QString id = network.id();
    // A join ends here on every path: the error (none when joined), then a settled refresh.
    auto finish = [this, id](const std::optional<QString> &error) {
        setLastError(error);
        // m_joining stays set through the delay and the reading, so joinFinished is emitted when
        // the properties already reflect the outcome. The error, by contrast, shows at once.
        m_clock.after(settleAfterJoinMs, this, [this, id, joined = !error] {
            read([this, id, joined] {
                setJoining(std::nullopt);
                Q_EMIT joinFinished(id, joined);
            });
        });
    };
    // A fresh look for the name; only an access point of the row's own security is joined, so
    // an open twin of a secured network never receives its password.
    m_backend.scan(network.ssid, this, [this, network, password, finish](std::optional<QList<WifiAccessPoint>> found) {
        if (!found) {
            finish(textKey(QStringLiteral("Wi-Fi couldn't look for networks.")));
            return;
        }
        // Picks the strongest match: -48 beats -70, and on a tie the first found stays. The
        // pointer refers into found, so it is valid only within this callback.
        const WifiAccessPoint *best = nullptr;
        for (const WifiAccessPoint &point : *found) {
            if (point.ssid == network.ssid && point.security == network.security && (!best || point.rssi > best->rssi))
                best = &point;
        }
        if (!best) {
            finish(LF(QStringLiteral("%@ is out of range"), {network.name()}));
            return;
        }
        m_backend.associate(*best, password, this, finish);
    });
}

// Shows the requested state at once, then lets a reading a second later confirm or correct it.
// Without hardware no request is sent, but that reading still follows.
void WifiManager::setPower(bool on)
{
    setLastError(std::nullopt);
    setIsOn(on);
    // Counted both here and on landing, so a reading that began before the switch or during it is
    // recognised as stale.
    ++m_powerSwitches;
    if (m_hasHardware) {
        ++m_switchesLanding;
        m_backend.setPower(on, this, [this, on](std::optional<QString> error) {
            ++m_powerSwitches;
            // With overlapping switches only the last to land starts the postponed reading; an
            // earlier one would be discarded again.
            if (--m_switchesLanding == 0 && std::exchange(m_readDropped, false))
                read({});
            if (error) {
                setLastError((on ? L(QStringLiteral("Couldn't turn Wi-Fi on.")) : L(QStringLiteral("Couldn't turn Wi-Fi off.")))
                             + u' ' + *error);
            }
        });
    }
    // The scan waits for the reading, so a radio that did not follow (or no hardware) starts none.
    m_clock.after(settleAfterPowerMs, this, [this, on] {
        // scan checks m_isOn, which this reading has just updated. Switching off empties the list
        // instead.
        read([this, on] {
            if (on)
                scan();
            else
                setNetworks({});
        });
    });
}

void WifiManager::disconnect()
{
    // The outcome is ignored here; the reading after the delay shows whether the network was left.
    m_backend.disassociate(this, [] {});
    m_clock.after(settleAfterPowerMs, this, [this] { refresh(); });
}

void WifiManager::setNetworks(const QList<WifiNetwork> &networks)
{
    m_networks.setNetworks(networks);
    updateOtherNetworks();
}

// Compares raw SSID bytes, not display names. When not associated, all networks are listed.
void WifiManager::updateOtherNetworks()
{
    QList<WifiNetwork> others;
    for (const WifiNetwork &network : networks()) {
        if (!m_ssid || network.ssid != *m_ssid)
            others.append(network);
    }
    m_otherNetworks.setNetworks(others);
}

void WifiManager::setIsOn(bool on)
{
    assign(m_isOn, on, &WifiManager::isOnChanged);
}

void WifiManager::setScanning(bool scanning)
{
    assign(m_scanning, scanning, &WifiManager::scanningChanged);
}

void WifiManager::setJoining(const std::optional<QByteArray> &ssid)
{
    assign(m_joining, ssid, &WifiManager::joiningChanged);
}

void WifiManager::setLastError(const std::optional<QString> &error)
{
    assign(m_lastError, error, &WifiManager::lastErrorChanged);
}

#include "moc_WifiManager.cpp"
