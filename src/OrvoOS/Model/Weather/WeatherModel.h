#pragma once

#include "Core/Clock/Clock.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>

#include <functional>
#include <optional>

class LocationSource;
class QNetworkAccessManager;
class QNetworkReply;

// The services the weather asks: the public forecast API and the account service's coarse
// location by IP address. Tests point both at a loopback server.
struct WeatherEndpoints
{
    QUrl forecast = QUrl(QStringLiteral("https://api.open-meteo.com/v1/forecast"));
    // The "geo" request; empty when there is no account service to ask.
    QUrl geo;
};

// The current conditions, today's low and high and the next hours for where the computer is.
// The place comes from the location source, or, when that is denied, fails or gives no fix in
// 12 s, from the IP lookup; each step has its own time-out (fix 12 s, IP lookup 10 s, forecast
// 15 s), so a slow forecast never starts a second lookup. A refresh within 20 minutes of the last
// published forecast does nothing. Temperatures in °C. Main thread.
class WeatherModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString place READ place NOTIFY placeChanged)
    Q_PROPERTY(double temp READ temp NOTIFY tempChanged)
    Q_PROPERTY(int code READ code NOTIFY codeChanged)
    Q_PROPERTY(bool isDay READ isDay NOTIFY isDayChanged)
    Q_PROPERTY(double low READ low NOTIFY lowChanged)
    Q_PROPERTY(double high READ high NOTIFY highChanged)
    // Up to 6 of {time (date), temp, code, isDay}, from the hour under way on.
    Q_PROPERTY(QVariantList hours READ hourList NOTIFY hoursChanged)

public:
    enum class State { idle, loading, ready, noLocation, failed };
    Q_ENUM(State)

    struct Hour
    {
        QDateTime time;
        double temp = 0;
        int code = 0;
        bool isDay = true;
    };

    static constexpr qint64 throttleMs = 1200 * 1000;
    static constexpr qint64 locationTimeoutMs = 12 * 1000;
    static constexpr qint64 geoTimeoutMs = 10 * 1000;
    static constexpr qint64 forecastTimeoutMs = 15 * 1000;
    // No honest answer of either service comes near this.
    static constexpr qint64 maxReplyBytes = 1024 * 1024;

    WeatherModel(LocationSource &location, Clock &clock, const WeatherEndpoints &endpoints, QObject *parent = nullptr);
    ~WeatherModel() override;

    State state() const { return m_state; }
    QString place() const { return m_place; }
    double temp() const { return m_temp; }
    int code() const { return m_code; }
    bool isDay() const { return m_isDay; }
    double low() const { return m_low; }
    double high() const { return m_high; }
    const QList<Hour> &hours() const { return m_hours; }
    QVariantList hourList() const;

    Q_INVOKABLE void refresh();

    // The symbol to show for a WMO weather code, by day or night, and its short name.
    Q_INVOKABLE static QString symbol(int code, bool day);
    Q_INVOKABLE static QString name(int code);

    // The forecast request for a place: coordinates rounded half away from zero to 2 decimals
    // and written shortest, with ".0" for whole numbers.
    static QUrl forecastUrl(const QUrl &base, double latitude, double longitude);
    static QString coordinateText(double value);

Q_SIGNALS:
    void stateChanged();
    void placeChanged();
    void tempChanged();
    void codeChanged();
    void isDayChanged();
    void lowChanged();
    void highChanged();
    void hoursChanged();

private:
    using Body = std::function<void(std::optional<QByteArray>)>;

    void located(double latitude, double longitude);
    void locationFailed();
    void useIPLocation();
    void load(double latitude, double longitude, const QString &place);
    bool publish(const QByteArray &body);
    // GETs url; body answers once: the body, or none on failure, time-out or an oversized reply.
    void get(const QUrl &url, qint64 timeoutMs, Body body);
    void setState(State state);
    void setPlace(const QString &place);

    LocationSource &m_location;
    Clock &m_clock;
    WeatherEndpoints m_endpoints;
    QNetworkAccessManager *m_network;

    State m_state = State::idle;
    QString m_place;
    double m_temp = 0;
    int m_code = 0;
    bool m_isDay = true;
    double m_low = 0;
    double m_high = 0;
    QList<Hour> m_hours;
    std::optional<qint64> m_updatedMs;
    bool m_usedIP = false;
    // Waiting for a fix in this refresh: only then does the location watchdog act.
    bool m_locating = false;
    Scheduled m_watchdog;
};
