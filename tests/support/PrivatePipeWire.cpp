/*
 * Runs a PipeWire server in a temporary folder and reads or changes its settings through the
 * pw-metadata tool. Server and tool get the same environment, which is what makes the tool reach
 * this server and not the host's. start() has to succeed before settings can be read or set, and
 * it uses setting() itself to find out when the server is ready.
 */
#include "PrivatePipeWire.h"

#include "TryWaits.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {
// One run of pw-metadata against the server; its output, or nothing when it failed.
std::optional<QByteArray> runTool(const QProcessEnvironment &environment, const QStringList &arguments)
{
    // waitForFinished is also false when the tool cannot be started. A tool still running after
    // the wait is killed as this object goes out of scope.
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("pw-metadata"), arguments);
    if (!tool.waitForFinished(OrvoTest::kWaitMs) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return tool.readAllStandardOutput();
}
} // namespace

PrivatePipeWire::~PrivatePipeWire()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    // The server gets three seconds to end by itself before it is killed. The second wait lets it
    // be gone before the members, and with them its folder, are destroyed.
    m_server.terminate();
    if (!m_server.waitForFinished(3000)) {
        m_server.kill();
        m_server.waitForFinished(3000);
    }
}

QProcessEnvironment PrivatePipeWire::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_dir.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
    env.insert(QStringLiteral("PIPEWIRE_RUNTIME_DIR"), m_dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.path() + QStringLiteral("/config"));
    // An inherited remote name would lead clients to another server than the one in this folder.
    env.remove(QStringLiteral("PIPEWIRE_REMOTE"));
    // No session bus and no X display: the server must not look for either.
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.remove(QStringLiteral("DISPLAY"));
    return env;
}

bool PrivatePipeWire::start(QString *error)
{
    if (!m_dir.isValid()) {
        *error = QStringLiteral("no private folder");
        return false;
    }
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_server.setProcessEnvironment(environment());
    m_server.setStandardOutputFile(QProcess::nullDevice());
    // Kept in a file so that a failed start can quote the end of it.
    m_server.setStandardErrorFile(m_dir.filePath(QStringLiteral("server.log")));
    m_server.start(QStringLiteral("pipewire"), QStringList());
    if (!m_server.waitForStarted(OrvoTest::kWaitMs)) {
        *error = QStringLiteral("pipewire did not start: ") + m_server.errorString();
        return false;
    }
    // The settings are there once the tool can read one.
    const bool answers = QTest::qWaitFor([&] {
        // A server that has ended stops the wait early, so a true result alone does not mean that
        // it answers; the state is checked again below.
        return m_server.state() == QProcess::NotRunning || !setting(QStringLiteral("clock.rate")).isEmpty();
    }, OrvoTest::kWaitMs);
    if (!answers || m_server.state() == QProcess::NotRunning) {
        QFile log(m_dir.filePath(QStringLiteral("server.log")));
        *error = QStringLiteral("pipewire does not answer: ")
            + (log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll().right(2000)) : QString());
        return false;
    }
    return true;
}

QString PrivatePipeWire::setting(const QString &key) const
{
    const std::optional<QByteArray> report
        = runTool(environment(), {QStringLiteral("-n"), QStringLiteral("settings"), QStringLiteral("0"), key});
    if (!report)
        return {};
    // The key is escaped since the dot in "clock.rate" would otherwise match any character. From
    // key:'clock.rate' value:'48000' the capture is 48000; without a match it is empty, the same
    // as for a failed tool.
    const QRegularExpression line(QStringLiteral("key:'") + QRegularExpression::escape(key) + QStringLiteral("' value:'([^']*)'"));
    return line.match(QString::fromUtf8(*report)).captured(1);
}

bool PrivatePipeWire::setSetting(const QString &key, const QString &value) const
{
    // The extra value argument turns the read into a write. Success means that the tool ended
    // normally, not that the setting was read back.
    return runTool(environment(), {QStringLiteral("-n"), QStringLiteral("settings"), QStringLiteral("0"), key, value})
        .has_value();
}
