#include "Model/Hardware/NetworkMonitor.h"
#include "NetworkReachabilityFake.h"

#include "TestMain.h"

#include <QSignalSpy>

using Reachability = NetworkReachability::Reachability;

class NetworkTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reachabilityToOnline_data()
    {
        QTest::addColumn<Reachability>("reachability");
        QTest::addColumn<bool>("online");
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
        QCOMPARE(spy.count(), 0);
        host.set(Reachability::Disconnected);
        QVERIFY(!monitor.isOnline());
        host.set(Reachability::Local);
        QCOMPARE(spy.count(), 1);
        host.set(Reachability::Site);
        QVERIFY(monitor.isOnline());
        QCOMPARE(spy.count(), 2);
    }

    void startsFromTheCurrentState()
    {
        NetworkReachabilityFake host;
        host.set(Reachability::Disconnected);
        NetworkMonitor monitor(host);
        QVERIFY(!monitor.isOnline());
    }
};

ORVO_TEST_MAIN(NetworkTest)
#include "tst_network.moc"
