/*
 * Starts a PulseAudio server from a generated script, records what its null sink plays and hands
 * the recording out as samples. start() comes first, since it stores the rate and channel count
 * that the recorder and the decoding rely on. startRecording() then launches parec, and each call
 * of recorded() collects the new bytes and decodes the whole recording again. Server, pactl and
 * parec share one environment that leads them to the private socket.
 */
#include "PrivateSoundServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cstring>

PrivateSoundServer::~PrivateSoundServer()
{
    // The recorder ends before the server it is connected to. A process that ignores the polite
    // request for three seconds is killed.
    for (QProcess *process : {&m_recorder, &m_server}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
}

QProcessEnvironment PrivateSoundServer::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_dir.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("PULSE_SERVER"), address());
    // No session bus and no X display: the server must not look for either.
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.remove(QStringLiteral("DISPLAY"));
    return env;
}

QString PrivateSoundServer::address() const
{
    // Has to match the socket path that start() writes into the server's script.
    return QStringLiteral("unix:") + m_dir.path() + QStringLiteral("/native");
}

bool PrivateSoundServer::start(int sampleRate, int channels, QString *error)
{
    // recorded() divides by a frame size made from the channel count, which is 0 until this is
    // set.
    m_sampleRate = sampleRate;
    m_channels = channels;
    if (!m_dir.isValid()) {
        *error = QStringLiteral("no private folder");
        return false;
    }
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString script = m_dir.filePath(QStringLiteral("server.pa"));
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write the server's script");
        return false;
    }
    // The sink's name is used again in startRecording(), where "orvo.monitor" is the monitor of
    // this sink.
    file.write("load-module module-native-protocol-unix socket=" + QFile::encodeName(m_dir.path()) + "/native auth-anonymous=1\n"
               "load-module module-null-sink sink_name=orvo format=float32le rate=" + QByteArray::number(sampleRate)
               + " channels=" + QByteArray::number(channels) + "\n"
               "set-default-sink orvo\n");
    // Closing flushes the script to disk before the server reads it.
    file.close();
    m_server.setProcessEnvironment(environment());
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.setStandardOutputFile(QProcess::nullDevice());
    // As root the server warns, then runs.
    m_server.start(QStringLiteral("pulseaudio"),
                   {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                    QStringLiteral("--disable-shm=yes"), QStringLiteral("--realtime=no"),
                    QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-level=error"),
                    QStringLiteral("-F"), script});
    // This only tells that the process runs. Whether it accepts clients yet is found out by asking
    // with pactl below.
    if (!m_server.waitForStarted(5000)) {
        *error = QStringLiteral("pulseaudio did not start: ") + m_server.errorString();
        return false;
    }
    // Checked between tries, so a last try begun just in time may run up to five seconds past it.
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        QProcess info;
        info.setProcessEnvironment(environment());
        info.start(QStringLiteral("pactl"), {QStringLiteral("info")});
        if (info.waitForFinished(5000) && info.exitStatus() == QProcess::NormalExit && info.exitCode() == 0)
            return true;
        // A server that has ended will not answer any more, so there is no point in using up the
        // deadline.
        if (m_server.state() == QProcess::NotRunning) {
            *error = QStringLiteral("pulseaudio ended at start");
            return false;
        }
        QThread::msleep(50);
    }
    *error = QStringLiteral("pulseaudio did not answer");
    return false;
}

bool PrivateSoundServer::startRecording(QString *error)
{
    // A new recording starts empty; bytes of an earlier one would shift its samples.
    m_raw.clear();
    m_recorder.setProcessEnvironment(environment());
    m_recorder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Rate, format and channel count are those of the sink. Raw output has no header, so the first
    // byte belongs to the first sample.
    m_recorder.start(QStringLiteral("parec"),
                     {QStringLiteral("--device=orvo.monitor"), QStringLiteral("--format=float32le"),
                      QStringLiteral("--rate=") + QString::number(m_sampleRate),
                      QStringLiteral("--channels=") + QString::number(m_channels), QStringLiteral("--raw"),
                      QStringLiteral("--latency-msec=20")});
    if (!m_recorder.waitForStarted(5000)) {
        *error = QStringLiteral("parec did not start: ") + m_recorder.errorString();
        return false;
    }
    return true;
}

std::vector<float> PrivateSoundServer::recorded()
{
    // Gives players living in this thread's event loop a turn, then waits up to 10 ms for parec's
    // next bytes.
    QCoreApplication::processEvents();
    m_recorder.waitForReadyRead(10);
    m_raw += m_recorder.readAllStandardOutput();
    // With two channels a frame is 8 bytes, so 20 bytes give 2 samples. The 4 bytes left over stay
    // in m_raw and are completed by a later call.
    const qsizetype frameBytes = qsizetype(sizeof(float)) * m_channels;
    std::vector<float> mono(size_t(m_raw.size() / frameBytes));
    // Copies the first float of each frame: with two channels, sample 1 comes from bytes 8 to 11.
    for (size_t i = 0; i < mono.size(); ++i)
        std::memcpy(&mono[i], m_raw.constData() + qsizetype(i) * frameBytes, sizeof(float));
    return mono;
}
