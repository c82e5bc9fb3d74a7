/*
 * Reads the battery from a directory with one subdirectory per device and one small text file per
 * attribute. readInternalBattery() runs the static read() on a pool thread with its own copy of
 * the root path, and a watcher passes the result to the reply. read() takes the first battery that
 * qualifies and notes along the way whether a mains or USB supply is online.
 */
#include "Platform/PowerSourceSysfs.h"

#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace {

QString attribute(const QString &device, const char *name)
{
    QFile file(device + u'/' + QLatin1String(name));
    // A missing file reads as empty text, which number() turns into nothing; a battery without a
    // "present" file is therefore still accepted.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

std::optional<qint64> number(const QString &device, const char *name)
{
    bool ok = false;
    const qint64 value = attribute(device, name).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Capacities are reported in micro-units; milli-units keep them well inside an int.
std::optional<int> milli(std::optional<qint64> micro)
{
    if (!micro)
        return std::nullopt;
    return int(*micro / 1000);
}

} // namespace

PowerSourceSysfs::PowerSourceSysfs(const QString &root)
    : m_root(root)
{
}

void PowerSourceSysfs::readInternalBattery(QObject *context, Reply reply)
{
    // As a child of context the watcher dies with it, and the reply is then never called. Parent
    // and child must share a thread, so call this on context's thread.
    auto *watcher = new QFutureWatcher<std::optional<PowerSourceReading>>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, reply = std::move(reply)] {
        watcher->deleteLater();
        reply(watcher->result());
    });
    // Set only after finished is connected, so that a quick read cannot end unnoticed.
    watcher->setFuture(QtConcurrent::run(&PowerSourceSysfs::read, m_root));
}

std::optional<PowerSourceReading> PowerSourceSysfs::read(const QString &root)
{
    const QDir dir(root);
    const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    std::optional<PowerSourceReading> battery;
    bool mainsOnline = false;
    for (const QString &name : names) {
        const QString device = dir.filePath(name);
        const QString type = attribute(device, "type");
        if (type == u"Mains" || type == u"USB") {
            mainsOnline = mainsOnline || attribute(device, "online") == u"1";
            continue;
        }
        // Mice, keyboards and headsets report batteries of scope "Device"; they are not the host's.
        if (type != u"Battery" || battery || attribute(device, "scope") == u"Device")
            continue;
        if (attribute(device, "present") == u"0")
            continue;
        PowerSourceReading reading;
        // Both capacities come from the same pair of files, so their ratio holds whichever unit
        // the device reports. An energy_now of 25000000 with an energy_full of 50000000 gives
        // 25000 of 50000; a missing energy_now leaves only the current capacity empty.
        if (auto full = number(device, "energy_full")) {
            reading.currentCapacity = milli(number(device, "energy_now"));
            reading.maxCapacity = milli(full);
        } else if (auto fullCharge = number(device, "charge_full")) {
            reading.currentCapacity = milli(number(device, "charge_now"));
            reading.maxCapacity = milli(fullCharge);
        } else if (auto percent = number(device, "capacity")) {
            reading.currentCapacity = int(*percent);
            reading.maxCapacity = 100;
        }
        const QString status = attribute(device, "status");
        reading.isCharging = status == u"Charging";
        // "Full" and "Not charging" are only reported while a charger is connected.
        reading.onACPower = status == u"Full" || status == u"Not charging";
        battery = reading;
    }
    // Applied after the loop, because a supply may sort after the battery.
    if (battery && mainsOnline)
        battery->onACPower = true;
    return battery;
}
