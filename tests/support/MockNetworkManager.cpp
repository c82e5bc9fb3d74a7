/*
 * Runs a private D-Bus daemon and, if asked, python-dbusmock's networkmanager template on it, so
 * that a client can be tested without the machine's own service. The constructor goes in stages:
 * write the configuration, start the daemon, connect to it, start the mock; m_running turns true
 * when the last stage needed has succeeded. The helpers then shape the mock through blocking D-Bus
 * calls, most of them by way of mock(), and therefore need a running template.
 */
#include "MockNetworkManager.h"

#include "TryWaits.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFile>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace {

const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kMockInterface = QStringLiteral("org.freedesktop.DBus.Mock");
const QString kTestInterface = QStringLiteral("org.orvoos.Test");
// Qt keeps connections by name for the whole process, and connecting under a used name returns the
// old connection. Counting gives each instance a name of its own.
int g_busCount = 0;

} // namespace

MockNetworkManager::MockNetworkManager(bool startTemplate)
{
    const QString socket = m_dir.filePath(QStringLiteral("bus"));
    QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
    config.open(QIODevice::WriteOnly);
    // The open policy lets any client own any name and talk to any other, so the mock can take
    // NetworkManager's name without the service's installed policy files.
    config.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                                "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                "<busconfig><type>system</type><listen>unix:path=%1</listen>"
                                "<auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/><allow own=\"*\"/>"
                                "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                                "</policy></busconfig>\n")
                     .arg(socket)
                     .toUtf8());
    // Closing flushes the text to disk before the daemon reads it.
    config.close();
    // A test that crashes takes its bus and mock with it.
    for (QProcess *process : {&m_daemon, &m_mock})
        process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Error output goes through to the test's own, while standard output stays readable here,
    // since the address arrives on it.
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Without --nofork the daemon would detach, and the QProcess could neither watch nor stop it.
    // The printed address doubles as the sign that the daemon is ready.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                    QStringLiteral("--print-address")});
    if (!m_daemon.waitForStarted(OrvoTest::kWaitMs) || !m_daemon.waitForReadyRead(OrvoTest::kWaitMs)) {
        qWarning("dbus-daemon did not start");
        return;
    }
    const QString address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    m_address = address;
    m_bus = QDBusConnection::connectToBus(address, QStringLiteral("mock-nm-%1").arg(++g_busCount));
    if (!m_bus.isConnected()) {
        qWarning("could not connect to the private bus");
        return;
    }
    // Without the template the bus alone counts as running, and the test can put its own service
    // on it.
    if (!startTemplate) {
        m_running = true;
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The mock's --system follows this variable, which leads it to the private bus instead of the
    // machine's.
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address);
    m_mock.setProcessEnvironment(environment);
    // The mock prints every call it gets, secrets included: it stands for NetworkManager itself.
    m_mock.setStandardOutputFile(QProcess::nullDevice());
    m_mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_mock.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                  QStringLiteral("--template"), QStringLiteral("networkmanager")});
    // The wait ends when the service name appears or when the mock exits, so a failed start does
    // not use up the whole timeout. The second check tells the two endings apart.
    m_running = QTest::qWaitFor([this] {
        return m_mock.state() == QProcess::NotRunning || m_bus.interface()->isServiceRegistered(kService).value();
    }, OrvoTest::kWaitMs) && m_bus.interface()->isServiceRegistered(kService).value();
    if (!m_running)
        qWarning("the mock NetworkManager did not start");
}

MockNetworkManager::~MockNetworkManager()
{
    QDBusConnection::disconnectFromBus(m_bus.name());
    // The mock goes first, while its bus still exists. Each process gets 3 seconds to end by
    // itself before it is killed.
    for (QProcess *process : {&m_mock, &m_daemon}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
}

// Blocks for up to 10 seconds. An error is logged, not thrown, and a method without a return value
// gives an invalid QVariant.
QVariant MockNetworkManager::mock(const QString &path, const QString &method, const QVariantList &args)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path, kMockInterface, method);
    call.setArguments(args);
    const QDBusMessage answer = m_bus.call(call, QDBus::Block, 10000);
    if (answer.type() == QDBusMessage::ErrorMessage)
        qWarning("mock %s failed: %s", qPrintable(method), qPrintable(answer.errorMessage()));
    return answer.arguments().value(0);
}

// The code is Python that the mock runs on each call of the method, with the object as self and
// the arguments as args. The signatures are D-Bus type strings; an empty outSignature means
// nothing is returned.
void MockNetworkManager::script(const QString &path, const QString &interface, const QString &method,
                                const QString &inSignature, const QString &outSignature, const QString &code)
{
    mock(path, QStringLiteral("AddMethod"), {interface, method, inSignature, outSignature, code});
}

void MockNetworkManager::setProperty(const QString &path, const QString &interface, const QString &name,
                                     const QVariant &value)
{
    // The call goes to the manager's object whichever object is to change; that object's path is
    // the first argument. The value is wrapped in QDBusVariant so that it travels as a D-Bus
    // variant.
    mock(kManagerPath, QStringLiteral("SetProperty"), {path, interface, name, QVariant::fromValue(QDBusVariant(value))});
}

// Reads through the standard Properties interface, as an ordinary client would. A failed call or a
// reply of another type gives an invalid QVariant.
QVariant MockNetworkManager::property(const QString &path, const QString &interface, const QString &name)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call.setArguments({interface, name});
    const QDBusReply<QDBusVariant> reply = m_bus.call(call, QDBus::Block, 10000);
    return reply.isValid() ? reply.value().variant() : QVariant();
}

QString MockNetworkManager::addWifiDevice()
{
    // The mock returns the new device's object path, which the following calls are addressed to.
    const QString device = mock(kManagerPath, QStringLiteral("AddWiFiDevice"),
                                {QStringLiteral("wifi0"), QStringLiteral("wlan0"), 100u})
                               .toString();
    const QString wireless = QStringLiteral("org.freedesktop.NetworkManager.Device.Wireless");
    mock(device, QStringLiteral("AddProperty"), {wireless, QStringLiteral("LastScan"), QVariant::fromValue(QDBusVariant(qlonglong(1000)))});
    // "/" is the object path NetworkManager uses for no access point.
    mock(device, QStringLiteral("AddProperty"), {wireless, QStringLiteral("ActiveAccessPoint"),
                                                 QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusObjectPath(QStringLiteral("/"))))) });
    // Each scan adds one to LastScan, from 1000 to 1001 and so on, so a client waiting for that
    // property to change sees the scan finish.
    script(device, wireless, QStringLiteral("RequestScan"), QStringLiteral("a{sv}"), QString(),
           QStringLiteral("self.Set('%1', 'LastScan', dbus.Int64(self.Get('%1', 'LastScan') + 1))").arg(wireless));
    return device;
}

// Works in two steps: it adds a helper method to the manager, then calls it, so that the Python
// runs inside the mock and can create the object there. Registering stores the caller's bus name
// and agent identifier in self.agent, replacing an earlier agent; Unregister clears it.
void MockNetworkManager::addAgentManager()
{
    // dbus-python hands a mock method no sender: it is the message of the dispatching frame.
    const char code[] = R"py(
keep = """import inspect
message = next(f.frame.f_locals['message'] for f in inspect.stack() if 'message' in f.frame.f_locals)
self.agent = (message.get_sender(), args[0])"""
self.AddObject('/org/freedesktop/NetworkManager/AgentManager', 'org.freedesktop.NetworkManager.AgentManager', {},
               [('Register', 's', '', keep), ('RegisterWithCapabilities', 'su', '', keep),
                ('Unregister', '', '', 'self.agent = None')])
)py";
    script(kManagerPath, kTestInterface, QStringLiteral("AddAgentManager"), QString(), QString(), QString::fromLatin1(code));
    QDBusMessage add = QDBusMessage::createMethodCall(kService, kManagerPath, kTestInterface, QStringLiteral("AddAgentManager"));
    const QDBusMessage answer = m_bus.call(add, QDBus::Block, 10000);
    if (answer.type() == QDBusMessage::ErrorMessage)
        qWarning("the agent manager was not added: %s", qPrintable(answer.errorMessage()));
}

// A new name gives a separate connection with its own address on the bus, as another program would
// have. The destructor disconnects m_bus alone, so ending this one is up to the caller.
QDBusConnection MockNetworkManager::connectOther(const QString &name) const
{
    return QDBusConnection::connectToBus(m_address, name);
}

QString MockNetworkManager::addAccessPoint(const QString &device, const QString &name, const QByteArray &ssid,
                                           uint frequency, uchar strength, uint rsn, bool privacy, int wpa)
{
    // The name serves both as the object's name and as a first SSID, which SetSsid replaces below.
    // fromValue() keeps the strength an unsigned char, so that it is sent as a D-Bus byte.
    const QString point = mock(kManagerPath, QStringLiteral("AddAccessPoint"),
                               {device, name, name, QStringLiteral("00:11:22:33:44:55"), 2u, frequency, 54000u,
                                QVariant::fromValue(strength), rsn})
                              .toString();
    const QString interface = QStringLiteral("org.freedesktop.NetworkManager.AccessPoint");
    // Kept as the byte string the template compares names with, which no D-Bus call can give.
    script(point, kTestInterface, QStringLiteral("SetSsid"), QStringLiteral("ay"), QString(),
           QStringLiteral("self.props['%1']['Ssid'] = dbus.ByteArray(bytes(args[0]))").arg(interface));
    // The method just added is called at once, with the raw bytes, so an SSID need not be valid
    // text.
    QDBusMessage setSsid = QDBusMessage::createMethodCall(kService, point, kTestInterface, QStringLiteral("SetSsid"));
    setSsid.setArguments({ssid});
    m_bus.call(setSsid, QDBus::Block, 10000);
    setProperty(point, interface, QStringLiteral("Flags"), privacy ? 1u : 0u);
    // A negative wpa copies rsn: with rsn 256, a wpa of -1 gives 256, while a wpa of 0 gives 0 and
    // leaves a point with RSN flags alone.
    setProperty(point, interface, QStringLiteral("WpaFlags"), wpa < 0 ? rsn : uint(wpa));
    return point;
}
