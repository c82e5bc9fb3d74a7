#include "Platform/PowerSourceUPower.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QPointer>
#include <QVariantMap>

#include <cmath>
#include <memory>

namespace {

const QString kService = QStringLiteral("org.freedesktop.UPower");
const QString kPath = QStringLiteral("/org/freedesktop/UPower");
const QString kDeviceInterface = QStringLiteral("org.freedesktop.UPower.Device");
constexpr int kTimeoutMs = 500;

// UPower's device kinds and states, from its D-Bus interface.
constexpr uint kTypeBattery = 2;
constexpr uint kStateCharging = 1;
constexpr uint kStateFullyCharged = 4;
constexpr uint kStatePendingCharge = 5;

// One reading under way: the calls follow each other, each started by the answer before it.
struct Read
{
    QDBusConnection bus;
    QPointer<QObject> context;
    PowerSource::Reply reply;
    QList<QDBusObjectPath> devices = {};
    qsizetype next = 0;
};
using ReadPtr = std::shared_ptr<Read>;

QDBusMessage methodCall(const QString &path, const QString &interface, const QString &method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, path, interface, method);
    // A UPower that is not running is not started for us: that is the host without it.
    call.setAutoStartService(false);
    return call;
}

QDBusMessage allProperties(const QString &path, const QString &interface)
{
    QDBusMessage call = methodCall(path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    call << interface;
    return call;
}

QVariantMap properties(const QDBusMessage &answer)
{
    const QDBusReply<QVariantMap> reply(answer);
    return reply.isValid() ? reply.value() : QVariantMap();
}

// Hands the answer to then on the context's thread, never inside the call; nothing runs once the
// context is gone.
void whenAnswered(const ReadPtr &read, const QDBusMessage &call, std::function<void(const QDBusMessage &)> then)
{
    if (!read->context)
        return;
    const QDBusPendingCall pending = read->bus.asyncCall(call, kTimeoutMs);
    // A call that could not be sent (no bus) is answered already, and a watcher would never hear.
    if (pending.isFinished()) {
        QMetaObject::invokeMethod(read->context, [pending, then = std::move(then)] { then(pending.reply()); },
                                  Qt::QueuedConnection);
        return;
    }
    auto *watcher = new QDBusPendingCallWatcher(pending, read->context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, then = std::move(then)] {
        watcher->deleteLater();
        then(watcher->reply());
    });
}

// Whether the error means that the host has no UPower to ask, rather than one that failed.
bool noUPower(const QDBusMessage &answer)
{
    const QDBusError::ErrorType type = QDBusError(answer).type();
    return type == QDBusError::ServiceUnknown || type == QDBusError::Disconnected
        || answer.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

void readNextDevice(const ReadPtr &read)
{
    if (read->next >= read->devices.size()) {
        read->reply(std::nullopt);
        return;
    }
    const QString device = read->devices[read->next++].path();
    whenAnswered(read, allProperties(device, kDeviceInterface), [read](const QDBusMessage &answer) {
        const QVariantMap p = properties(answer);
        if (p.value(QStringLiteral("Type")).toUInt() != kTypeBattery
            || !p.value(QStringLiteral("PowerSupply")).toBool()
            || !p.value(QStringLiteral("IsPresent")).toBool()) {
            readNextDevice(read);
            return;
        }
        PowerSourceReading reading;
        const double full = p.value(QStringLiteral("EnergyFull")).toDouble();
        if (full > 0) {
            // Watt-hours to milliwatt-hours, so the integer capacities keep their precision.
            reading.currentCapacity = int(std::lround(p.value(QStringLiteral("Energy")).toDouble() * 1000));
            reading.maxCapacity = int(std::lround(full * 1000));
        } else if (p.contains(QStringLiteral("Percentage"))) {
            reading.currentCapacity = int(std::lround(p.value(QStringLiteral("Percentage")).toDouble()));
            reading.maxCapacity = 100;
        }
        const uint state = p.value(QStringLiteral("State")).toUInt();
        reading.isCharging = state == kStateCharging;
        whenAnswered(read, allProperties(kPath, kService), [read, reading, state](const QDBusMessage &answer) mutable {
            const QVariant onBattery = properties(answer).value(QStringLiteral("OnBattery"));
            reading.onACPower = state == kStateFullyCharged || state == kStatePendingCharge
                || (onBattery.isValid() && !onBattery.toBool());
            read->reply(reading);
        });
    });
}

} // namespace

PowerSourceUPower::PowerSourceUPower(const QDBusConnection &bus, PowerSource *fallback)
    : m_bus(bus)
    , m_fallback(fallback)
{
}

void PowerSourceUPower::readInternalBattery(QObject *context, Reply reply)
{
    auto read = std::make_shared<Read>(Read{m_bus, context, std::move(reply)});
    PowerSource *fallback = m_fallback;
    whenAnswered(read, methodCall(kPath, kService, QStringLiteral("EnumerateDevices")),
                 [read, fallback](const QDBusMessage &answer) {
        if (answer.type() == QDBusMessage::ErrorMessage) {
            if (fallback && noUPower(answer) && read->context)
                fallback->readInternalBattery(read->context, read->reply);
            else
                read->reply(std::nullopt);
            return;
        }
        const QDBusReply<QList<QDBusObjectPath>> devices(answer);
        if (!devices.isValid()) {
            read->reply(std::nullopt);
            return;
        }
        read->devices = devices.value();
        readNextDevice(read);
    });
}
