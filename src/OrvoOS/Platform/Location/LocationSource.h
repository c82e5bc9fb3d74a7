#pragma once

#include <QObject>

// Where the computer is, for the weather: one coarse fix at a time. A host with no position
// source reports itself denied, so callers go straight to their fallback.
class LocationSource : public QObject
{
    Q_OBJECT

public:
    enum class Authorization { notDetermined, denied, authorized };

    using QObject::QObject;

    virtual Authorization authorization() const = 0;
    // Asks for one fix; located or failed follows, later, once.
    virtual void requestLocation() = 0;

Q_SIGNALS:
    void located(double latitude, double longitude);
    void failed();
    void authorizationChanged();
};

class QGeoPositionInfoSource;

// The host's position through Qt Positioning's default source (GeoClue where it runs).
class HostLocationSource final : public LocationSource
{
    Q_OBJECT

public:
    explicit HostLocationSource(QObject *parent = nullptr);

    Authorization authorization() const override;
    void requestLocation() override;

private:
    QGeoPositionInfoSource *m_source = nullptr;
    bool m_denied = false;
};
