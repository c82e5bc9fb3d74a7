#pragma once

#include "Core/Clock/Clock.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QVariantMap>

#include <functional>
#include <optional>

class CalderwickID;
class UserDefaults;

// Mirrors the 28 synced preferences between the defaults and the account's "sync" resource while
// someone is signed in: pulls at start and after each sign-in, pushes 4 s after the last change
// of a synced value, takes the service's copy when it is newer or wins a conflict. An answer
// that arrives after a sign-in or sign-out it predates changes nothing.
class CloudSync : public QObject
{
    Q_OBJECT

    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QDateTime syncedAt READ syncedAt NOTIFY phaseChanged)
    Q_PROPERTY(QString failure READ failure NOTIFY phaseChanged)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY phaseChanged)

public:
    enum class Phase { off, syncing, synced, failed };
    Q_ENUM(Phase)

    struct Services
    {
        Clock &clock;
        UserDefaults &defaults;
        CalderwickID &account;
        // Re-reads the synced keys into their owners after values were applied.
        std::function<void()> reloadOwners;
        // The time of day as the system's regional settings write it, without seconds.
        std::function<QString(const QDateTime &)> timeOfDay;
    };

    static constexpr qint64 kDebounceMs = 4000;
    static constexpr qint64 kTimeoutMs = 60000;

    explicit CloudSync(const Services &services, QObject *parent = nullptr);

    Phase phase() const { return m_phase; }
    QDateTime syncedAt() const { return m_syncedAt; }
    QString failure() const { return m_failure; }
    double base() const { return m_base; }
    // What the account pane says of sync: nothing while off, else its phase in words.
    QString statusLine() const;

    // Watches the defaults and pulls, once the kept session has been read. Once.
    Q_INVOKABLE void start();
    Q_INVOKABLE void pull();
    Q_INVOKABLE void push();
    // Pull, then push: the account pane's Sync Now.
    Q_INVOKABLE void syncNow();
    void signedIn();
    void signedOut();

Q_SIGNALS:
    void phaseChanged();

private:
    void setPhase(Phase phase, const QDateTime &at = {}, const QString &failure = {});
    void setSynced();
    void failCommon();
    void changed();
    void apply(const QJsonObject &document);
    QVariantMap snapshot() const;
    void setBase(double base);
    void send(const QByteArray &method, const QByteArray &body, std::function<void(int, const QByteArray &, bool)> done);
    void afterPull(const QByteArray &body);
    void afterPush(int status, const QByteArray &body, const QVariantMap &sent);

    Clock &m_clock;
    UserDefaults &m_defaults;
    CalderwickID &m_account;
    std::function<void()> m_reloadOwners;
    std::function<QString(const QDateTime &)> m_timeOfDay;

    Phase m_phase = Phase::off;
    QDateTime m_syncedAt;
    QString m_failure;
    double m_base = 0;
    std::optional<QVariantMap> m_lastSent;
    Scheduled m_pending;
    bool m_applying = false;
    bool m_started = false;
    // Counts sign-ins and sign-outs; an answer from before one is dropped.
    quint64 m_session = 0;
};
