#include "Model/Hardware/BatteryMonitor.h"
#include "PowerSourceFake.h"
#include "Platform/PowerSourceSysfs.h"

#include "ManualClock.h"
#include "TestMain.h"

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

PowerSourceReading reading(std::optional<int> current, std::optional<int> maximum, bool charging = false,
                           bool ac = false)
{
    return {current, maximum, charging, ac};
}

void writeDevice(const QString &root, const QString &name, const QMap<QString, QString> &attributes)
{
    QDir().mkpath(root + '/' + name);
    for (auto it = attributes.begin(); it != attributes.end(); ++it) {
        QFile file(root + '/' + name + '/' + it.key());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(it.value().toUtf8() + '\n');
    }
}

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
        QTest::newRow("rounds down") << std::optional(4321) << std::optional(5000) << 86;
        QTest::newRow("half away from zero") << std::optional(3) << std::optional(8) << 38;
        QTest::newRow("zero maximum keeps raw current") << std::optional(57) << std::optional(0) << 57;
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
        BatteryMonitor monitor(source, clock);
        QVERIFY(monitor.hasBattery());
        QCOMPARE(monitor.level(), level);
    }

    void mainsPowerCountsAsCharging()
    {
        ManualClock clock;
        PowerSourceFake source;
        source.battery = reading(100, 100, false, true);
        BatteryMonitor monitor(source, clock);
        QVERIFY(monitor.isCharging());
    }

    void chargingActionOnlyWhenChargingBegins()
    {
        ManualClock clock;
        PowerSourceFake source;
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
        clock.advance(4999);
        QCOMPARE(calls, 0);
        clock.advance(1);
        QCOMPARE(calls, 1);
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
        QCOMPARE(monitor.level(), 100);
        QVERIFY(!monitor.isCharging());
    }

    void sysfsReadsTheSystemBattery()
    {
        QTemporaryDir root;
        // A peripheral's battery listed first must not be taken for the host's.
        writeDevice(root.path(), "hidpp_battery_0", {{"type", "Battery"}, {"scope", "Device"}, {"capacity", "5"}});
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

        writeDevice(root.path(), "AC", {{"online", "1"}});
        writeDevice(root.path(), "BAT0", {{"status", "Not charging"}});
        battery = source.internalBattery();
        QVERIFY(battery && battery->onACPower && !battery->isCharging);
    }

    void sysfsFallsBackToChargeAndPercent()
    {
        QTemporaryDir root;
        writeDevice(root.path(), "BAT1", {{"type", "Battery"}, {"status", "Charging"}, {"charge_now", "1500000"},
                                          {"charge_full", "3000000"}});
        std::optional<PowerSourceReading> battery = PowerSourceSysfs(root.path()).internalBattery();
        QVERIFY(battery && battery->isCharging);
        QCOMPARE(battery->currentCapacity, 1500);
        QCOMPARE(battery->maxCapacity, 3000);

        QTemporaryDir percentOnly;
        writeDevice(percentOnly.path(), "battery", {{"type", "Battery"}, {"capacity", "67"}, {"status", "Full"}});
        battery = PowerSourceSysfs(percentOnly.path()).internalBattery();
        QVERIFY(battery && battery->onACPower);
        QCOMPARE(BatteryMonitor::levelFor(*battery->currentCapacity, *battery->maxCapacity), 67);
    }

    void sysfsWithoutBattery()
    {
        QTemporaryDir root;
        writeDevice(root.path(), "AC", {{"type", "Mains"}, {"online", "1"}});
        QVERIFY(!PowerSourceSysfs(root.path()).internalBattery());
        QVERIFY(!PowerSourceSysfs(root.path() + "/missing").internalBattery());
    }
};

ORVO_TEST_MAIN(BatteryTest)
#include "tst_battery.moc"
