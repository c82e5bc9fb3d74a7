/*
 * Checks BatteryMonitor and the two power sources that feed it, one reading sysfs files and one
 * asking UPower over D-Bus. The monitor tests mostly change a fake source and advance a
 * ManualClock by the polling interval of five seconds. The sysfs tests write small device
 * directories into a temporary folder. The UPower tests talk to a daemon that lives in the same
 * thread, so its answers arrive only while the test runs the event loop, which also exposes a read
 * that blocks.
 */
#include "Model/Hardware/BatteryMonitor.h"
#include "PowerSourceFake.h"
#include "Platform/PowerSourceSysfs.h"
#include "Platform/PowerSourceUPower.h"

#include "ManualClock.h"
#include "TestMain.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusServer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// Either capacity may be missing, which is not the same as zero; the level tests rely on that
// difference.
PowerSourceReading reading(std::optional<int> current, std::optional<int> maximum, bool charging = false,
                           bool ac = false)
{
    return {current, maximum, charging, ac};
}

// Writes only the attributes it is given, one file each, and leaves the others in place. A second
// call for the same device therefore changes single values, as when only the mains' online flag
// flips.
void writeDevice(const QString &root, const QString &name, const QMap<QString, QString> &attributes)
{
    QDir().mkpath(root + '/' + name);
    for (auto it = attributes.begin(); it != attributes.end(); ++it) {
        QFile file(root + '/' + name + '/' + it.key());
        // QVERIFY returns from this helper only. The failure is recorded, but the calling test
        // goes on.
        QVERIFY(file.open(QIODevice::WriteOnly));
        // sysfs ends its values with a newline, so the reader has to cope with one here too.
        file.write(it.value().toUtf8() + '\n');
    }
}

// A UPower device as its D-Bus properties show it.
struct Device
{
    // The defaults describe a present battery that powers the host and is discharging, so a test
    // row names only what differs.
    uint type = 2;
    bool powerSupply = true;
    bool isPresent = true;
    double energy = 0;
    double energyFull = 0;
    double percentage = 0;
    uint state = 2;
};

// Serves a Device over D-Bus. The property names and the interface name must match UPower's
// exactly, since the client asks for them by name. The fields are public so that a test can change
// a value while the daemon runs; doing so sends no change signal.
class FakeUPowerDevice : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UPower.Device")
    Q_PROPERTY(uint Type MEMBER type)
    Q_PROPERTY(bool PowerSupply MEMBER powerSupply)
    Q_PROPERTY(bool IsPresent MEMBER isPresent)
    Q_PROPERTY(double Energy MEMBER energy)
    Q_PROPERTY(double EnergyFull MEMBER energyFull)
    Q_PROPERTY(double Percentage MEMBER percentage)
    Q_PROPERTY(uint State MEMBER state)

public:
    explicit FakeUPowerDevice(const Device &device)
        : type(device.type), powerSupply(device.powerSupply), isPresent(device.isPresent), energy(device.energy),
          energyFull(device.energyFull), percentage(device.percentage), state(device.state)
    {
    }
    uint type;
    bool powerSupply;
    bool isPresent;
    double energy;
    double energyFull;
    double percentage;
    uint state;
};

// Stands for the daemon's root object. EnumerateDevices has to be a slot, because that is how Qt
// exports it as a D-Bus method, and it returns the paths in the order in which the test listed the
// devices.
class FakeUPower : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UPower")
    Q_PROPERTY(bool OnBattery MEMBER onBattery)

public:
    bool onBattery = true;
    QList<QDBusObjectPath> devices;

public Q_SLOTS:
    QList<QDBusObjectPath> EnumerateDevices() const { return devices; }
};

// A UPower daemon served from this thread over a private peer connection: while the thread
// waits in a blocking call, it cannot answer.
struct PeerUPower
{
    // The name takes a new number for each instance, because Qt keeps connections by name for the
    // whole process and would otherwise hand back an earlier one.
    explicit PeerUPower(const QList<Device> &list, bool onBattery = true)
        : name(QStringLiteral("upower-%1").arg(++count))
    {
        daemon.onBattery = onBattery;
        for (const Device &device : list) {
            devices.push_back(std::make_unique<FakeUPowerDevice>(device));
            // The device was added just before, so size() starts at 1 and the paths run d1, d2 and
            // so on. Both lists must keep the same order, since the registration below pairs them
            // by index.
            daemon.devices.append(QDBusObjectPath(QStringLiteral("/org/freedesktop/UPower/devices/d%1").arg(devices.size())));
        }
        // Objects can be registered only on a connection that exists, so this waits for the
        // client. The flag is set last, when all paths can be asked for.
        QObject::connect(&server, &QDBusServer::newConnection, &daemon, [this](const QDBusConnection &peer) {
            QDBusConnection connection(peer);
            connection.registerObject(QStringLiteral("/org/freedesktop/UPower"), &daemon,
                                      QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties);
            for (size_t i = 0; i < devices.size(); ++i)
                connection.registerObject(daemon.devices[qsizetype(i)].path(), devices[i].get(),
                                          QDBusConnection::ExportAllProperties);
            ready = true;
        });
    }
    // Drops the name from Qt's process-wide table; letting the QDBusConnection objects go would
    // not close the connection.
    ~PeerUPower() { QDBusConnection::disconnectFromPeer(name); }

    // The client's end, once the daemon has registered its objects.
    QDBusConnection connect()
    {
        const QDBusConnection client = QDBusConnection::connectToPeer(server.address(), name);
        // Runs the event loop while waiting, which the server needs to accept the client in this
        // thread. On a timeout it only warns, and the caller's own checks then fail.
        if (!QTest::qWaitFor([this] { return ready; }, OrvoTest::kWaitMs))
            qWarning("the fake UPower never came up");
        return client;
    }

    // Shared by all instances and declared inline, so it needs no separate definition.
    static inline int count = 0;
    QString name;
    QDBusServer server;
    FakeUPower daemon;
    std::vector<std::unique_ptr<FakeUPowerDevice>> devices;
    bool ready = false;
};

// One answer of a power source, taken as the monitor takes it.
struct Answer
{
    // Tells "answered that there is no battery" from "has not answered yet", since reading is
    // empty in both cases.
    int count = 0;
    std::optional<PowerSourceReading> reading;

    // The callback writes into this object, so the Answer must stay alive and in place until the
    // reply has come or can no longer come.
    PowerSource::Reply reply()
    {
        return [this](std::optional<PowerSourceReading> value) {
            ++count;
            reading = value;
        };
    }
};

} // namespace

class BatteryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void levelFromCapacities_data()
    {
        QTest::addColumn<std::optional<int>>("current");
        QTest::addColumn<std::optional<int>>("maximum");
        QTest::addColumn<int>("level");
        // 4321 / 5000 is 86.42 percent, which gives 86.
        QTest::newRow("rounds down") << std::optional(4321) << std::optional(5000) << 86;
        // 3 / 8 is 37.5 percent, and the half goes up to 38.
        QTest::newRow("half away from zero") << std::optional(3) << std::optional(8) << 38;
        // Dividing by zero is avoided by taking the current value as the level.
        QTest::newRow("zero maximum keeps raw current") << std::optional(57) << std::optional(0) << 57;
        // 100 / 200 gives 50.
        QTest::newRow("missing current counts as 100") << std::optional<int>() << std::optional(200) << 50;
        QTest::newRow("missing maximum counts as 100") << std::optional(42) << std::optional<int>() << 42;
    }
    void levelFromCapacities()
    {
        QFETCH(std::optional<int>, current);
        QFETCH(std::optional<int>, maximum);
        QFETCH(int, level);
        ManualClock clock;
        PowerSourceFake source;
        source.battery = reading(current, maximum);
        // The monitor takes its first reading while it is built, so the source must be filled
        // before this line and no clock step is needed.
        BatteryMonitor monitor(source, clock);
        QVERIFY(monitor.hasBattery());
        QCOMPARE(monitor.level(), level);
    }

    void mainsPowerCountsAsCharging()
    {
        ManualClock clock;
        PowerSourceFake source;
        source.battery = reading(80, 100, false, true);
        BatteryMonitor monitor(source, clock);
        // The source says it is not charging, yet mains power alone makes isCharging() true.
        // Paused means just this case: on mains, but the battery is not filling.
        QVERIFY(monitor.isCharging());
        QVERIFY(monitor.isChargingPaused());
        QSignalSpy paused(&monitor, &BatteryMonitor::isChargingPausedChanged);
        source.battery = reading(80, 100, true, true);
        clock.advance(5000);
        QVERIFY(!monitor.isChargingPaused());
        // A second poll with the same reading must not announce the change again.
        clock.advance(5000);
        QCOMPARE(paused.count(), 1);
    }

    void chargingActionOnlyWhenChargingBegins()
    {
        ManualClock clock;
        PowerSourceFake source;
        // Charging from the very start is not a beginning, so neither the first reading nor the
        // next poll may run the action.
        source.battery = reading(50, 100, true);
        BatteryMonitor monitor(source, clock);
        int calls = 0;
        bool stateWhenCalled = true;
        monitor.setOnStartCharging([&] {
            ++calls;
            stateWhenCalled = monitor.isCharging();
        });
        QVERIFY(monitor.isCharging());
        clock.advance(5000);
        QCOMPARE(calls, 0);

        source.battery = reading(50, 100);
        clock.advance(5000);
        QVERIFY(!monitor.isCharging());
        source.battery = reading(50, 100, true);
        // The last poll was at 10000 ms, so the next is due at 15000. One millisecond before it
        // the action has not run yet.
        clock.advance(4999);
        QCOMPARE(calls, 0);
        clock.advance(1);
        QCOMPARE(calls, 1);
        // The action runs before the monitor takes over the new state, so inside it isCharging()
        // still gives the old value. Code in the action can rely on that order.
        QCOMPARE(stateWhenCalled, false);
        QVERIFY(monitor.isCharging());
        clock.advance(10000);
        QCOMPARE(calls, 1);
    }

    void vanishedBatteryKeepsLastValues()
    {
        ManualClock clock;
        PowerSourceFake source;
        source.battery = reading(30, 100, true);
        BatteryMonitor monitor(source, clock);
        QSignalSpy levelSpy(&monitor, &BatteryMonitor::levelChanged);
        QSignalSpy presenceSpy(&monitor, &BatteryMonitor::hasBatteryChanged);
        // Only hasBattery() follows the loss. Level and charging keep their last values, and the
        // second poll without a battery sends no further signal.
        source.battery.reset();
        clock.advance(5000);
        QVERIFY(!monitor.hasBattery());
        QCOMPARE(monitor.level(), 30);
        QVERIFY(monitor.isCharging());
        clock.advance(5000);
        QCOMPARE(presenceSpy.count(), 1);
        QCOMPARE(levelSpy.count(), 0);
    }

    void noBatteryAtAll()
    {
        ManualClock clock;
        PowerSourceFake source;
        BatteryMonitor monitor(source, clock);
        QVERIFY(!monitor.hasBattery());
        // With no reading ever taken, the level stays at its starting value of 100.
        QCOMPARE(monitor.level(), 100);
        QVERIFY(!monitor.isCharging());
    }

    void sysfsReadsTheSystemBattery()
    {
        QTemporaryDir root;
        // A peripheral's battery listed first must not be taken for the host's.
        writeDevice(root.path(), "hidpp_battery_0", {{"type", "Battery"}, {"scope", "Device"}, {"capacity", "5"}});
        // The reader scales the micro units of sysfs down by 1000, so 43210000 becomes 43210 and
        // 50000000 becomes 50000.
        writeDevice(root.path(), "BAT0", {{"type", "Battery"}, {"present", "1"}, {"status", "Discharging"},
                                          {"energy_now", "43210000"}, {"energy_full", "50000000"}});
        writeDevice(root.path(), "AC", {{"type", "Mains"}, {"online", "0"}});
        PowerSourceSysfs source(root.path());
        std::optional<PowerSourceReading> battery = source.internalBattery();
        QVERIFY(battery);
        QCOMPARE(battery->currentCapacity, 43210);
        QCOMPARE(battery->maxCapacity, 50000);
        QVERIFY(!battery->isCharging);
        QVERIFY(!battery->onACPower);

        // Only online and status are rewritten; type and the energy values remain from before. The
        // same source object sees the change, so it reads the files anew on each call.
        writeDevice(root.path(), "AC", {{"online", "1"}});
        writeDevice(root.path(), "BAT0", {{"status", "Not charging"}});
        battery = source.internalBattery();
        QVERIFY(battery && battery->onACPower && !battery->isCharging);
    }

    void sysfsFallsBackToChargeAndPercent()
    {
        QTemporaryDir root;
        // Without energy files the charge files are used, scaled in the same way: 1500000 becomes
        // 1500.
        writeDevice(root.path(), "BAT1", {{"type", "Battery"}, {"status", "Charging"}, {"charge_now", "1500000"},
                                          {"charge_full", "3000000"}});
        std::optional<PowerSourceReading> battery = PowerSourceSysfs(root.path()).internalBattery();
        QVERIFY(battery && battery->isCharging);
        QCOMPARE(battery->currentCapacity, 1500);
        QCOMPARE(battery->maxCapacity, 3000);

        QTemporaryDir percentOnly;
        // There is no mains device here, so the status "Full" alone has to count as being on AC
        // power.
        writeDevice(percentOnly.path(), "battery", {{"type", "Battery"}, {"capacity", "67"}, {"status", "Full"}});
        battery = PowerSourceSysfs(percentOnly.path()).internalBattery();
        QVERIFY(battery && battery->onACPower);
        // Compares the resulting level, so the test does not depend on the scale in which a bare
        // percentage is reported.
        QCOMPARE(BatteryMonitor::levelFor(*battery->currentCapacity, *battery->maxCapacity), 67);
    }


    void upowerReadsTheFirstSystemBatteryWithoutBlocking_data()
    {
        QTest::addColumn<QList<Device>>("devices");
        QTest::addColumn<bool>("onBattery");
        QTest::addColumn<std::optional<PowerSourceReading>>("expected");
        // Neither of these is a system battery. They come first in the list to show that the
        // source goes past them.
        const Device linePower{.type = 1, .powerSupply = true, .state = 0};
        const Device mouse{.type = 5, .powerSupply = false, .percentage = 40};
        // UPower gives energy in watt-hours, and the source multiplies by 1000, so 43.21 becomes
        // 43210, the same scale as the sysfs reading.
        QTest::newRow("energy of the host's battery")
            << QList<Device>{linePower, mouse, {.energy = 43.21, .energyFull = 50}} << true
            << std::optional(reading(43210, 50000));
        // The type is still that of a battery; powerSupply being false is enough to rule it out.
        QTest::newRow("a peripheral's battery is not the host's")
            << QList<Device>{{.powerSupply = false, .percentage = 30}} << true << std::optional<PowerSourceReading>();
        // The first battery has usable energy values but is not present. The second has no energy,
        // so its percentage is reported out of 100.
        QTest::newRow("an absent battery is skipped; percent without energy")
            << QList<Device>{{.isPresent = false, .energy = 1, .energyFull = 2}, {.percentage = 57}} << true
            << std::optional(reading(57, 100));
        QTest::newRow("charging on mains")
            << QList<Device>{{.energy = 10, .energyFull = 40, .state = 1}} << false
            << std::optional(reading(10000, 40000, true, true));
        // The daemon claims to run on battery, yet the fully charged state still makes the reading
        // count as on AC power.
        QTest::newRow("fully charged")
            << QList<Device>{{.energy = 40, .energyFull = 40, .state = 4}} << true
            << std::optional(reading(40000, 40000, false, true));
        QTest::newRow("no devices") << QList<Device>{} << false << std::optional<PowerSourceReading>();
    }

    void upowerReadsTheFirstSystemBatteryWithoutBlocking()
    {
        QFETCH(QList<Device>, devices);
        QFETCH(bool, onBattery);
        QFETCH(std::optional<PowerSourceReading>, expected);
        PeerUPower upower(devices, onBattery);
        PowerSourceUPower source(upower.connect());
        QObject context;
        Answer answer;
        // The context object ties the reply to its owner: once it is destroyed, the callback is no
        // longer called.
        source.readInternalBattery(&context, answer.reply());
        // The daemon answers from this thread, so a blocking read could never have its answer.
        QCOMPARE(answer.count, 0);
        // Runs the event loop until the fake daemon has answered all the questions the source
        // asks.
        QTRY_COMPARE(answer.count, 1);
        QCOMPARE(answer.reading.has_value(), expected.has_value());
        // An empty expectation was already settled by the has_value() comparison, and neither
        // optional may be dereferenced then.
        if (expected) {
            QCOMPARE(answer.reading->currentCapacity, expected->currentCapacity);
            QCOMPARE(answer.reading->maxCapacity, expected->maxCapacity);
            QCOMPARE(answer.reading->isCharging, expected->isCharging);
            QCOMPARE(answer.reading->onACPower, expected->onACPower);
        }
    }

    void monitorFollowsUPower()
    {
        ManualClock clock;
        PeerUPower upower({{.energy = 43.21, .energyFull = 50}});
        PowerSourceUPower source(upower.connect());
        BatteryMonitor monitor(source, clock);
        int chargingStarts = 0;
        monitor.setOnStartCharging([&chargingStarts] { ++chargingStarts; });
        // The first reading arrives only after the event loop has run, unlike with
        // PowerSourceFake, so the test must wait for it.
        QTRY_VERIFY(monitor.hasBattery());
        QCOMPARE(monitor.level(), 86);

        // Changes the field without any D-Bus signal, so the monitor can learn of it only through
        // its next poll.
        upower.devices.front()->state = 1;
        clock.advance(5000);
        // The poll only sends the question; the answer again needs the event loop.
        QTRY_VERIFY(monitor.isCharging());
        QCOMPARE(chargingStarts, 1);
    }

    void withoutUPowerTheFallbackAnswers()
    {
        // A connection to no bus stands for a host without a system bus or without UPower on it.
        const QDBusConnection noBus(QStringLiteral("no-such-bus"));
        PowerSourceFake sysfs;
        sysfs.battery = reading(30, 100);
        // The fallback is passed as a plain pointer and is declared first, so it outlives the
        // source that uses it.
        PowerSourceUPower source(noBus, &sysfs);
        QObject context;
        Answer answer;
        source.readInternalBattery(&context, answer.reply());
        QTRY_COMPARE(answer.count, 1);
        QVERIFY(answer.reading);
        QCOMPARE(answer.reading->currentCapacity, 30);

        // Without a fallback the source must still answer, once and with no reading, so that the
        // asker is not left waiting.
        PowerSourceUPower alone(noBus);
        Answer none;
        alone.readInternalBattery(&context, none.reply());
        QTRY_COMPARE(none.count, 1);
        QVERIFY(!none.reading);
    }

    void noAnswerOnceTheAskerIsGone()
    {
        PeerUPower upower({{.energy = 1, .energyFull = 2}});
        PowerSourceUPower source(upower.connect());
        auto gone = std::make_unique<QObject>();
        Answer early;
        source.readInternalBattery(gone.get(), early.reply());
        // Destroyed before the event loop runs, so the reply cannot have been delivered yet.
        gone.reset();
        QObject context;
        Answer later;
        // Asked after the first question, so by the time this one is answered the first has had
        // its chance to call back.
        source.readInternalBattery(&context, later.reply());
        QTRY_COMPARE(later.count, 1);
        QCOMPARE(early.count, 0);
    }

    void sysfsWithoutBattery()
    {
        QTemporaryDir root;
        // A mains device alone is no battery, even when it is online.
        writeDevice(root.path(), "AC", {{"type", "Mains"}, {"online", "1"}});
        QVERIFY(!PowerSourceSysfs(root.path()).internalBattery());
        // A directory that does not exist gives no reading, the same result as a host without a
        // battery.
        QVERIFY(!PowerSourceSysfs(root.path() + "/missing").internalBattery());
    }
};

ORVO_TEST_MAIN(BatteryTest)
#include "tst_battery.moc"
