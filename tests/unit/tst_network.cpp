/*
 * Checks how the host's reachability becomes one online flag, first with a fake set by hand and
 * then with the D-Bus host against a mock NetworkManager. Two tables pin the mappings that feed
 * each other: NetworkManager's state number to a Reachability, and a Reachability to online or
 * not. The remaining tests cover the monitor's first value, its change signal, and a host whose
 * questions are answered late or not at all. The last test changes the bus address for the whole
 * process, so it depends on no earlier test having opened the system bus.
 */
#include "Model/Hardware/NetworkMonitor.h"
#include "Platform/NetworkReachability.h"

#include "MockNetworkManager.h"
#include "NetworkReachabilityFake.h"
#include "TestMain.h"

#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QSignalSpy>

namespace {

// Takes every call and never answers, as a NetworkManager that hangs does.
class SilentObject final : public QDBusVirtualObject
{
public:
    QString introspect(const QString &) const override { return {}; }
    // True tells Qt the message is dealt with, so it sends no error reply. With false the caller
    // would get an error at once and nothing would hang.
    bool handleMessage(const QDBusMessage &, const QDBusConnection &) override { return true; }
};

const QString kManager = QStringLiteral("org.freedesktop.NetworkManager");
const QString kManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");

} // namespace

using Reachability = NetworkReachability::Reachability;

class NetworkTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reachabilityToOnline_data()
    {
        QTest::addColumn<Reachability>("reachability");
        QTest::addColumn<bool>("online");
        // A host starts at Unknown, so until NetworkManager answers the program counts as online.
        QTest::newRow("unknown counts as online") << Reachability::Unknown << true;
        QTest::newRow("disconnected") << Reachability::Disconnected << false;
        QTest::newRow("local link only") << Reachability::Local << false;
        QTest::newRow("site") << Reachability::Site << true;
        QTest::newRow("online") << Reachability::Online << true;
    }
    void reachabilityToOnline()
    {
        QFETCH(Reachability, reachability);
        QFETCH(bool, online);
        QCOMPARE(NetworkMonitor::countsAsOnline(reachability), online);
    }

    void followsTheHostAndNotifiesOnlyOnChange()
    {
        NetworkReachabilityFake host;
        NetworkMonitor monitor(host);
        QVERIFY(monitor.isOnline());
        QSignalSpy spy(&monitor, &NetworkMonitor::isOnlineChanged);
        host.set(Reachability::Online);
        // The monitor was online already, so hearing Online changes nothing it reports.
        QCOMPARE(spy.count(), 0);
        host.set(Reachability::Disconnected);
        QVERIFY(!monitor.isOnline());
        // Disconnected and Local both count as offline: the reachability changes, but the flag
        // does not, and the count stays at 1.
        host.set(Reachability::Local);
        QCOMPARE(spy.count(), 1);
        host.set(Reachability::Site);
        QVERIFY(monitor.isOnline());
        QCOMPARE(spy.count(), 2);
    }

    void startsFromTheCurrentState()
    {
        NetworkReachabilityFake host;
        // Set before the monitor exists, so no signal can tell it; it has to read the state when
        // it is made.
        host.set(Reachability::Disconnected);
        NetworkMonitor monitor(host);
        QVERIFY(!monitor.isOnline());
    }

    void networkManagerStates_data()
    {
        QTest::addColumn<uint>("state");
        QTest::addColumn<Reachability>("reachability");
        QTest::newRow("unknown") << 0u << Reachability::Unknown;
        QTest::newRow("asleep") << 10u << Reachability::Disconnected;
        QTest::newRow("disconnected") << 20u << Reachability::Disconnected;
        // State 40 is neither up nor down yet. As Unknown it counts as online, so connecting does
        // not read as offline.
        QTest::newRow("connecting") << 40u << Reachability::Unknown;
        QTest::newRow("local") << 50u << Reachability::Local;
        QTest::newRow("site") << 60u << Reachability::Site;
        QTest::newRow("global") << 70u << Reachability::Online;
    }
    void networkManagerStates()
    {
        QFETCH(uint, state);
        QFETCH(Reachability, reachability);
        QCOMPARE(NetworkReachabilityHost::fromState(state), reachability);
    }

    // The state NetworkManager gives when asked, then each change it signals.
    void theHostFollowsNetworkManager()
    {
        MockNetworkManager networkManager;
        QVERIFY(networkManager.isRunning());
        NetworkReachabilityHost host(networkManager.bus());
        QTRY_COMPARE_WITH_TIMEOUT(host.reachability(), Reachability::Online, 30000);
        // Made only after the first answer has arrived, so the count below covers the signalled
        // change alone.
        QSignalSpy changed(&host, &NetworkReachability::reachabilityChanged);
        networkManager.mock(kManagerPath, QStringLiteral("SetGlobalConnectionState"), {QVariant::fromValue(20u)});
        QTRY_COMPARE_WITH_TIMEOUT(host.reachability(), Reachability::Disconnected, 30000);
        QCOMPARE(changed.count(), 1);
    }

    // A NetworkManager that holds its name on the system bus but never answers: the host's
    // reachability is made at once and stays unknown, where a blocking ask would hold the start
    // for D-Bus's 25 s time-out.
    void aNetworkManagerThatNeverAnswersHoldsNothingUp()
    {
        MockNetworkManager bus(false);
        QVERIFY(bus.isRunning());
        QDBusConnection hanging = bus.connectOther(QStringLiteral("hanging-network-manager"));
        SilentObject silent;
        // SubPath sends calls for paths below this one to the silent object too. The object is
        // registered before the name, so whoever finds the name already meets silence.
        QVERIFY(hanging.registerVirtualObject(kManagerPath, &silent, QDBusConnection::SubPath));
        QVERIFY(hanging.registerService(kManager));
        // The program's system bus: nothing in this test program has used it before.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address().toUtf8());

        QElapsedTimer made;
        made.start();
        NetworkReachabilityHost host;
        // Measured around the constructor alone: a blocking call would last until its time-out and
        // break this bound. On failure the message gives the milliseconds taken.
        QVERIFY2(made.elapsed() < NetworkReachabilityHost::kCallTimeoutMs, qPrintable(QString::number(made.elapsed())));
        QCOMPARE(host.reachability(), Reachability::Unknown);
        hanging.unregisterObject(kManagerPath);
    }
};

ORVO_TEST_MAIN(NetworkTest)
#include "tst_network.moc"
