/*
 * Keeps two flags in step with the power profiles daemon over D-Bus. The constructor finds the
 * name the daemon runs under, subscribes to its property changes and asks for the current values;
 * the reply and the later signals both end in apply, which sets the flags.
 */
#include "Core/WorkScheduler/HostPressure.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

HostPressureProfiles::HostPressureProfiles(QObject *parent)
    : HostPressure(parent)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.interface())
        return;
    // The daemon moved under UPower's name; older hosts still run it under its first name.
    const QList<std::array<QString, 2>> names = {
        {QStringLiteral("org.freedesktop.UPower.PowerProfiles"), QStringLiteral("/org/freedesktop/UPower/PowerProfiles")},
        {QStringLiteral("net.hadess.PowerProfiles"), QStringLiteral("/net/hadess/PowerProfiles")},
    };
    for (const auto &[service, path] : names) {
        // Asks the bus and waits for its answer. The first registered name wins, so the newer one
        // is preferred.
        if (bus.interface()->isServiceRegistered(service).value()) {
            m_service = service;
            m_path = path;
            m_interface = service;
            break;
        }
    }
    if (m_service.isEmpty())
        return;
    const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
    // Subscribed before the values are requested, so a change made in between is not missed.
    bus.connect(m_service, m_path, properties, QStringLiteral("PropertiesChanged"), this,
                SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    QDBusMessage call = QDBusMessage::createMethodCall(m_service, m_path, properties, QStringLiteral("GetAll"));
    call << m_interface;
    // The call doesn't block; until its reply arrives both flags keep their initial false. A
    // failed reply changes nothing.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<QVariantMap> reply = *w;
        if (reply.isValid())
            apply(reply.value());
        w->deleteLater();
    });
}

void HostPressureProfiles::propertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &)
{
    // The signal belongs to the shared Properties interface and names the interface whose values
    // changed; others are ignored.
    if (interface == m_interface)
        apply(changed);
}

void HostPressureProfiles::apply(const QVariantMap &properties)
{
    const QString profile = QStringLiteral("ActiveProfile");
    const QString degraded = QStringLiteral("PerformanceDegraded");
    // A change signal may carry just one of the two properties. Without this test, a missing one
    // would read as an empty text and clear its flag.
    if (properties.contains(profile))
        m_lowPowerMode = properties.value(profile).toString() == u"power-saver";
    if (properties.contains(degraded))
        m_thermalSerious = properties.value(degraded).toString() == u"high-operating-temperature";
}

#include "moc_HostPressure.cpp"
