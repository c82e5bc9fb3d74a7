/*
 * Turns Qt Positioning's updates and errors into the located, failed and authorizationChanged
 * signals. The constructor wires the source once, and requestLocation() then asks it for a single
 * update whose outcome arrives through those connections.
 */
#include "Platform/Location/LocationSource.h"

#include <QGeoPositionInfoSource>

HostLocationSource::HostLocationSource(QObject *parent)
    : LocationSource(parent)
    , m_source(QGeoPositionInfoSource::createDefaultSource(this))
{
    if (!m_source)
        return;
    // A kilometre is enough for the weather; the cheapest methods give it.
    m_source->setPreferredPositioningMethods(QGeoPositionInfoSource::NonSatellitePositioningMethods);
    connect(m_source, &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo &info) {
        const QGeoCoordinate at = info.coordinate();
        if (at.isValid())
            Q_EMIT located(at.latitude(), at.longitude());
        else
            Q_EMIT failed();
    });
    connect(m_source, &QGeoPositionInfoSource::errorOccurred, this, [this](QGeoPositionInfoSource::Error error) {
        // Only the first access error announces a change. m_denied is set before the signal, so a
        // slot that calls authorization() already reads denied, and it is never cleared.
        if (error == QGeoPositionInfoSource::AccessError && !m_denied) {
            m_denied = true;
            Q_EMIT authorizationChanged();
        }
        Q_EMIT failed();
    });
}

LocationSource::Authorization HostLocationSource::authorization() const
{
    return !m_source || m_denied ? Authorization::denied : Authorization::authorized;
}

void HostLocationSource::requestLocation()
{
    // Without a source the failure is queued, so it arrives after this call has returned.
    if (m_source)
        m_source->requestUpdate();
    else
        QMetaObject::invokeMethod(this, &LocationSource::failed, Qt::QueuedConnection);
}

#include "moc_LocationSource.cpp"
