#include "Platform/Secrets/FileSessionStore.h"
#include "Platform/Secrets/HostSessionStore.h"

#include "ManualClock.h"
#include "TestMain.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <signal.h>

namespace {

std::optional<QString> loadedFrom(SessionStore &store)
{
    std::optional<QString> loaded;
    bool answered = false;
    QObject context;
    store.load(&context, [&](const std::optional<QString> &token) {
        loaded = token;
        answered = true;
    });
    if (!QTest::qWaitFor([&] { return answered; }, OrvoTest::kWaitMs))
        return QStringLiteral("(no answer)");
    return loaded;
}

// Ends a process this test started, by its id, and waits for it.
void endKeyringTestProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(process.processId()), SIGTERM);
    if (!process.waitForFinished(5000)) {
        ::kill(pid_t(process.processId()), SIGKILL);
        process.waitForFinished(5000);
    }
}

} // namespace

// The keyring store over a private session bus and Secret Service daemon started here, with a
// home of their own: the user's keyring is never reached.
class KeyringStoreTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QProcess m_bus;
    QProcess m_keyring;
    QString m_address;
    ManualClock m_clock;

    QDBusConnection bus() const { return QDBusConnection(QStringLiteral("keyring-test")); }
    QString sessionFile() const { return m_root.filePath(QStringLiteral("data/OrvoOS/.calderwick-session")); }

private Q_SLOTS:
    void initTestCase()
    {
        for (const char *tool : {"dbus-daemon", "gnome-keyring-daemon"})
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(), tool);
        const QString root = m_root.path();
        for (const char *folder : {"home", "data", "runtime"})
            QVERIFY(QDir(root).mkpath(QString::fromLatin1(folder)));
        QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A bus of its own, with no service it could start on demand.
        m_address = "unix:path=" + root + "/bus";
        QFile config(root + "/bus.conf");
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                     " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig><type>session</type><listen>"
                     + m_address.toUtf8()
                     + "</listen><auth>EXTERNAL</auth>\n"
                       "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                       "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>\n"
                       "</busconfig>\n");
        config.close();
        m_bus.start(QStringLiteral("dbus-daemon"), {"--config-file=" + config.fileName(), "--nofork", "--print-address"});
        QVERIFY(m_bus.waitForReadyRead(OrvoTest::kWaitMs));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), root + "/home");
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root + "/home/.local/share");
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + "/runtime");
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        m_keyring.setProcessEnvironment(environment);
        m_keyring.start(QStringLiteral("gnome-keyring-daemon"), {"--foreground", "--unlock", "--components=secrets"});
        QVERIFY(m_keyring.waitForStarted(OrvoTest::kWaitMs));
        // The keyring's password on its input, unlocking a new login keyring.
        m_keyring.write("keyring-test-password");
        m_keyring.closeWriteChannel();

        // The client library finds the bus by the environment, as QtKeychain's does.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
        QDBusConnection connection = QDBusConnection::connectToBus(m_address, QStringLiteral("keyring-test"));
        QVERIFY(connection.isConnected());
        QTRY_VERIFY(connection.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")));
    }

    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("keyring-test"));
        endKeyringTestProcess(m_keyring);
        endKeyringTestProcess(m_bus);
    }

    void keepsReadsAndForgetsInTheKeyring()
    {
        HostSessionStore store(m_clock, bus(), sessionFile());
        QCOMPARE(loadedFrom(store), std::nullopt);
        QCOMPARE(store.kind(), SessionStore::Kind::keyring);
        store.save(QStringLiteral("tok-keyring"));
        QCOMPARE(loadedFrom(store), std::optional<QString>(QStringLiteral("tok-keyring")));
        QVERIFY(!QFile::exists(sessionFile()));
        // A store made later, as at the next launch, finds it.
        HostSessionStore next(m_clock, bus(), sessionFile());
        QCOMPARE(loadedFrom(next), std::optional<QString>(QStringLiteral("tok-keyring")));
        next.clear();
        QCOMPARE(loadedFrom(next), std::nullopt);
    }

    void anOlderSessionFileMovesIntoTheKeyring()
    {
        QVERIFY(FileSessionStore::write(sessionFile(), QStringLiteral("tok-from-file")));
        HostSessionStore store(m_clock, bus(), sessionFile());
        QCOMPARE(loadedFrom(store), std::optional<QString>(QStringLiteral("tok-from-file")));
        QTRY_VERIFY(!QFile::exists(sessionFile()));
        HostSessionStore next(m_clock, bus(), sessionFile());
        QCOMPARE(loadedFrom(next), std::optional<QString>(QStringLiteral("tok-from-file")));
        next.clear();
        QCOMPARE(loadedFrom(next), std::nullopt);
    }

    // Last: the daemon ends, and the same bus without it means the private file.
    void withoutTheServiceOnTheBusTheFileKeepsTheSession()
    {
        endKeyringTestProcess(m_keyring);
        QTRY_VERIFY(!bus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")));
        HostSessionStore store(m_clock, bus(), sessionFile());
        store.save(QStringLiteral("tok-file"));
        QCOMPARE(loadedFrom(store), std::optional<QString>(QStringLiteral("tok-file")));
        QCOMPARE(store.kind(), SessionStore::Kind::file);
        QCOMPARE(FileSessionStore::read(sessionFile()), std::optional<QString>(QStringLiteral("tok-file")));
        QCOMPARE(QFile::permissions(sessionFile()), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }
};

ORVO_TEST_MAIN(KeyringStoreTest)
#include "tst_keyringstore.moc"
