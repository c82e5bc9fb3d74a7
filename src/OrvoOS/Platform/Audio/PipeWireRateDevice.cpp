/*
 * Works through two kinds of pw-metadata process: a monitor that runs on and whose lines are
 * parsed into m_settings, and a short detached copy for each set. The reads answer from m_settings
 * alone, so a rate just set shows in nominalRate only once the monitor has reported it. When the
 * monitor ends, the settings are emptied, and of the public calls only defaultOutput starts it
 * anew.
 */
#include "Platform/Audio/PipeWireRateDevice.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cmath>

namespace {

const QString kTool = QStringLiteral("pw-metadata");
const QString kForceRate = QStringLiteral("clock.force-rate");
const QString kRate = QStringLiteral("clock.rate");
const QString kAllowedRates = QStringLiteral("clock.allowed-rates");

// The server's own settings are those of subject 0.
QStringList settingsArguments()
{
    return {QStringLiteral("-n"), QStringLiteral("settings")};
}

// Text that is no number, zero, negative, infinite or NaN gives nothing. The zero matters: a
// force-rate of 0 means that no rate is forced.
std::optional<double> positiveNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) && value > 0 ? std::optional<double>(value) : std::nullopt;
}

} // namespace

void PipeWireRateDevice::Settings::read(const QByteArray &line)
{
    static const QRegularExpression found(QStringLiteral(R"(^Found "settings" metadata (\d+)$)"));
    // Only subject 0 is matched. The value runs to the last quote that is followed by a type, so
    // it may hold quotes itself; a key may not.
    static const QRegularExpression update(QStringLiteral(R"(^update: id:0 key:'([^']*)' value:'(.*)' type:'[^']*'$)"));
    static const QRegularExpression remove(QStringLiteral(R"(^remove: id:0 key:'([^']*)'$)"));
    const QString text = QString::fromUtf8(line).trimmed();
    if (const QRegularExpressionMatch match = found.match(text); match.hasMatch()) {
        bool ok = false;
        const quint32 number = match.captured(1).toUInt(&ok);
        // 0 means no device to the rate switch; the server never gives a global that id.
        if (ok && number != 0)
            id = number;
    } else if (const QRegularExpressionMatch match = update.match(text); match.hasMatch()) {
        values.insert(match.captured(1), match.captured(2));
    } else if (const QRegularExpressionMatch match = remove.match(text); match.hasMatch()) {
        values.remove(match.captured(1));
    }
}

std::optional<double> PipeWireRateDevice::Settings::rate() const
{
    // With force-rate 96000 and clock.rate 48000 this answers 96000; with force-rate 0 or absent
    // it falls through to 48000.
    if (const std::optional<double> forced = positiveNumber(values.value(kForceRate)))
        return forced;
    return positiveNumber(values.value(kRate));
}

QList<OutputRateDevice::RateRange> PipeWireRateDevice::Settings::allowedRates() const
{
    // "[ 44100 48000 96000 ]", the brackets and commas optional.
    static const QRegularExpression separators(QStringLiteral(R"([\s,\[\]]+)"));
    QList<RateRange> ranges;
    // An absent key reads as an empty string and gives an empty list. Each listed rate becomes a
    // range of one value, 44100 to 44100 for example.
    for (const QString &item : values.value(kAllowedRates).split(separators, Qt::SkipEmptyParts)) {
        if (const std::optional<double> rate = positiveNumber(item))
            ranges.append({*rate, *rate});
    }
    return ranges;
}

PipeWireRateDevice::PipeWireRateDevice(QProcessEnvironment environment, QObject *parent)
    : QObject(parent)
    , m_environment(std::move(environment))
{
    watch();
}

PipeWireRateDevice::~PipeWireRateDevice()
{
    // Disconnected before the kill, as the wait can emit finished, and reportEnded would then
    // clear m_monitor while it is still in use here. The wait lasts a second at most.
    if (m_monitor) {
        m_monitor->disconnect(this);
        m_monitor->kill();
        m_monitor->waitForFinished(1000);
    }
}

bool PipeWireRateDevice::toolFound()
{
    return !QStandardPaths::findExecutable(kTool).isEmpty();
}

void PipeWireRateDevice::watch() const
{
    // Reached from defaultOutput, which is const, yet the process needs a parent and slots that
    // are not.
    auto *self = const_cast<PipeWireRateDevice *>(this);
    if (m_monitor) {
        m_monitor->disconnect(self);
        m_monitor->deleteLater();
    }
    m_monitor = new QProcess(self);
    m_monitor->setProcessEnvironment(m_environment);
    m_monitor->setProcessChannelMode(QProcess::SeparateChannels);
    // Nothing here reads standard error, which QProcess would otherwise keep in memory for as long
    // as the monitor runs.
    m_monitor->setStandardErrorFile(QProcess::nullDevice());
    connect(m_monitor, &QProcess::readyReadStandardOutput, self, &PipeWireRateDevice::readReport);
    connect(m_monitor, &QProcess::finished, self, &PipeWireRateDevice::reportEnded);
    // QProcess emits no finished for a program that never started, so that end is taken from the
    // error.
    connect(m_monitor, &QProcess::errorOccurred, self, [self](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            self->reportEnded();
    });
    // Emptied before the start: the id and values of an earlier run say nothing about the server
    // this one reaches.
    self->m_settings = Settings();
    m_monitor->start(kTool, QStringList{QStringLiteral("-m")} + settingsArguments());
}

void PipeWireRateDevice::readReport()
{
    // A line that has arrived in part stays in the process's buffer until its end comes, since the
    // patterns match whole lines only.
    while (m_monitor && m_monitor->canReadLine())
        m_settings.read(m_monitor->readLine());
}

void PipeWireRateDevice::reportEnded()
{
    readReport();
    if (m_monitor) {
        m_monitor->disconnect(this);
        // Deleted later, not at once, because this runs inside a signal of that same process. The
        // null pointer is what makes defaultOutput start a new one.
        m_monitor->deleteLater();
        m_monitor = nullptr;
    }
    m_settings = Settings();
}

std::optional<quint32> PipeWireRateDevice::defaultOutput() const
{
    // Three answers: id 0 while no monitor runs, absent while one runs but has not found the
    // settings object, and the object's id after that.
    if (!m_monitor) {
        watch();
        return 0u;
    }
    return m_settings.id;
}

std::optional<double> PipeWireRateDevice::nominalRate(quint32 device) const
{
    // An id kept from an earlier run of the monitor is refused unless the present run has reported
    // the same one.
    if (!m_settings.id || device != *m_settings.id)
        return std::nullopt;
    return m_settings.rate();
}

bool PipeWireRateDevice::setNominalRate(quint32 device, double rate)
{
    // Written as !(rate > 0) so that NaN is refused too.
    if (!m_settings.id || device != *m_settings.id || !(rate > 0) || !std::isfinite(rate))
        return false;
    // With an own rate of 48000, asking for 48000.2 sends 0 and asking for 44100 sends 44100.
    // While the own rate is unknown, the rate asked for is forced.
    const std::optional<double> own = positiveNumber(m_settings.values.value(kRate));
    // The server's own rate is not forced: the graph may vary again, as it could before.
    const qint64 forced = own && std::abs(*own - rate) < 0.5 ? 0 : std::llround(rate);
    // Detached: a set made as the program quits still reaches the server after it has gone.
    QProcess set;
    set.setProcessEnvironment(m_environment);
    set.setStandardOutputFile(QProcess::nullDevice());
    set.setStandardErrorFile(QProcess::nullDevice());
    set.setProgram(kTool);
    set.setArguments(settingsArguments() + QStringList{QStringLiteral("0"), kForceRate, QString::number(forced)});
    // True means that the tool was started, not that the server took the rate. m_settings is left
    // alone until the monitor reports the change.
    if (!set.startDetached())
        return false;
    return true;
}

QList<OutputRateDevice::RateRange> PipeWireRateDevice::availableRates(quint32 device) const
{
    if (!m_settings.id || device != *m_settings.id)
        return {};
    return m_settings.allowedRates();
}

#include "moc_PipeWireRateDevice.cpp"
