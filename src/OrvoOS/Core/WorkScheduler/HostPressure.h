#pragma once

#include <QObject>
#include <QVariantMap>

// The host's thermal pressure and power-saving mode. Linux has no single thermal state; the power
// profiles daemon reports both when it runs: its "power-saver" profile is the low power mode, and
// a performance degraded for high temperature is a serious thermal state. Without it both are false.
class HostPressure : public QObject
{
    Q_OBJECT

public:
    explicit HostPressure(QObject *parent = nullptr) : QObject(parent) {}

    virtual bool thermalSerious() const = 0;
    virtual bool lowPowerMode() const = 0;
};

// Follows the power profiles daemon on the system bus; reads are answered from the last values
// the daemon reported, so they cost nothing.
class HostPressureProfiles final : public HostPressure
{
    Q_OBJECT

public:
    explicit HostPressureProfiles(QObject *parent = nullptr);

    bool thermalSerious() const override { return m_thermalSerious; }
    bool lowPowerMode() const override { return m_lowPowerMode; }

private Q_SLOTS:
    void propertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);

private:
    void apply(const QVariantMap &properties);

    QString m_service;
    QString m_path;
    QString m_interface;
    bool m_thermalSerious = false;
    bool m_lowPowerMode = false;
};
