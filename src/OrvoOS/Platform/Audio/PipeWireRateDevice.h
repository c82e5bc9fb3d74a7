#pragma once

#include "Platform/Audio/OutputRateDevice.h"

#include <QHash>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>

class QProcess;

// The graph rate of a PipeWire server, set through its "settings" metadata with the server's own
// tool, pw-metadata, run with its arguments as a list. The device is the settings object: its rate
// is clock.force-rate while that is set, else clock.rate; the rates it takes are those of
// clock.allowed-rates, the rates the user lets the graph run at; a set forces the graph to a rate,
// or lets it vary again when the rate is the server's own.
//
// One copy of the tool, started with the device, keeps reporting the settings, so every read
// answers at once from its last report; a set starts another copy, detached, and does not wait
// for it. Until the first report the device cannot be read. Without a server the tool can reach
// there is no device (id 0), and the next read starts the report again. Main thread only.
class PipeWireRateDevice final : public QObject, public OutputRateDevice
{
    Q_OBJECT

public:
    // What the tool has reported: the settings object's id once found, and its values by key.
    struct Settings
    {
        std::optional<quint32> id;
        QHash<QString, QString> values;

        // Takes in one line of the tool's report; other lines change nothing.
        void read(const QByteArray &line);
        std::optional<double> rate() const;
        QList<RateRange> allowedRates() const;
    };

    // The tools run in the environment given, which names the server to reach.
    explicit PipeWireRateDevice(QProcessEnvironment environment = QProcessEnvironment::systemEnvironment(),
                                QObject *parent = nullptr);
    ~PipeWireRateDevice() override;

    // Whether the tool is installed: without it the host's sound is not PipeWire's to switch.
    static bool toolFound();

    std::optional<quint32> defaultOutput() const override;
    std::optional<double> nominalRate(quint32 device) const override;
    bool setNominalRate(quint32 device, double rate) override;
    QList<RateRange> availableRates(quint32 device) const override;

private:
    void watch() const;
    void readReport();
    void reportEnded();

    QProcessEnvironment m_environment;
    // Restarted by a read once it ended; reads are const to the rate switch.
    mutable QProcess *m_monitor = nullptr;
    Settings m_settings;
};
