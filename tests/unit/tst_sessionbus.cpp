/*
 * Pins down how a session bus address is chosen and what follows when there is none. The table
 * test passes the given address and the runtime directory in as arguments, while the second test
 * goes through the process environment and a real connection attempt.
 */
#include "Platform/SessionBus.h"

#include "TestMain.h"

#include <QDBusConnection>
#include <QFile>
#include <QTemporaryDir>

class SessionBusTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addresses_data()
    {
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<bool>("userBus");
        QTest::addColumn<QByteArray>("address");
        QTest::newRow("given") << QByteArray("unix:path=/run/user/1000/bus") << false << QByteArray("unix:path=/run/user/1000/bus");
        // The socket's presence is answered with an empty address, not with a path to it.
        QTest::newRow("the user's bus socket") << QByteArray() << true << QByteArray();
        QTest::newRow("none") << QByteArray() << false << QByteArray("disabled:");
    }
    void addresses()
    {
        QFETCH(QByteArray, given);
        QFETCH(bool, userBus);
        QFETCH(QByteArray, address);
        QTemporaryDir runtime;
        if (userBus) {
            // An ordinary empty file named bus is enough here; nothing has to listen on it.
            QFile socket(runtime.filePath(QStringLiteral("bus")));
            QVERIFY(socket.open(QIODevice::WriteOnly));
        }
        QCOMPARE(SessionBus::addressFor(given, runtime.path()), address);
    }

    // Under X, libdbus would launch a bus of its own that outlives the program.
    void withoutABusNoneIsLaunched()
    {
        QTemporaryDir runtime;
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        SessionBus::keepToTheGivenBus();
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("probe"));
        const bool connected = bus.isConnected();
        // Dropped before the check, because a failing QVERIFY returns at once and would leave the
        // named connection registered.
        QDBusConnection::disconnectFromBus(QStringLiteral("probe"));
        QVERIFY(!connected);
    }
};

ORVO_TEST_MAIN(SessionBusTest)
#include "tst_sessionbus.moc"
