#pragma once

#include "Core/Clock/Clock.h"
#include "Model/Update/UpdateRelease.h"
#include "Model/Update/UpdateTexts.h"
#include "Platform/Update/UpdateArchiveWriter.h"
#include "Platform/Update/UpdateSwap.h"
#include "Platform/Update/UpdateTransfer.h"

#include <QDateTime>
#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class CalderwickID;
class UpdateAlert;
class UpdateProgressPanel;
class UserDefaults;

// Keeps the program itself up to date: asks the account API's "updates" feed 6 s after start and
// then daily, offers a newer build in the alert or (automatic updates on) fetches it silently and
// counts down to a restart. A release is fetched only when it names its build and version, and its
// archive must carry the build's Ed25519 signature, its size and SHA-256 and come over https from
// the API's own host; only then is it unpacked, into a fresh private folder, and its bundle file
// must name the offered build, version and architecture. The installed program folder is replaced
// by a script once this process has ended; when the program restarts, that script reopens it.
// Nothing is fetched for a folder this user can't replace, and a build that failed to install is
// not fetched again unless the user asks for it.
//
// One busy state guards it all: no check or download starts while a download runs, verifies,
// unpacks or installs, nor while the restart counts down, and a build already staged is never
// fetched again.
class SoftwareUpdate : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    // While downloading: the fraction done, 0 to 1.
    Q_PROPERTY(double fraction READ fraction NOTIFY phaseChanged)
    // While failed: the localised message.
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY phaseChanged)
    // While available: the release's version ("" without one).
    Q_PROPERTY(QString availableVersion READ availableVersion NOTIFY phaseChanged)
    Q_PROPERTY(double received READ receivedBytes NOTIFY progressChanged)
    // 0 while unknown.
    Q_PROPERTY(double expected READ expectedBytes NOTIFY progressChanged)
    Q_PROPERTY(bool hasDownloadingRelease READ hasDownloadingRelease NOTIFY downloadingReleaseChanged)
    // Seconds left of the restart countdown; -1 while none runs.
    Q_PROPERTY(int restartIn READ restartInValue NOTIFY restartInChanged)
    Q_PROPERTY(QDateTime lastChecked READ lastChecked NOTIFY lastCheckedChanged)
    Q_PROPERTY(bool automatic READ automatic WRITE setAutomatic NOTIFY automaticChanged)
    Q_PROPERTY(bool betaUpdates READ betaUpdates WRITE setBetaUpdates NOTIFY betaUpdatesChanged)
    Q_PROPERTY(bool wantsBeta READ wantsBeta NOTIFY wantsBetaChanged)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(int build READ buildNumber CONSTANT)
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(bool isBeta READ isBeta CONSTANT)
    // What follows the product's wordmark: " X ", the version, and the label after a blank.
    Q_PROPERTY(QString wordmarkName READ wordmarkName CONSTANT)
    // The progress window's and the pane's texts for the moment.
    Q_PROPERTY(QString progressTitle READ progressTitle NOTIFY textsChanged)
    Q_PROPERTY(QString progressBody READ progressBody NOTIFY textsChanged)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY textsChanged)
    // The General pane's word on it beside the Software Update row.
    Q_PROPERTY(QString summary READ summary NOTIFY textsChanged)

public:
    enum class Phase { idle, checking, upToDate, available, downloading, verifying, installing, failed };
    Q_ENUM(Phase)
    using Release = UpdateRelease;

    struct Services
    {
        Clock &clock;
        UserDefaults &defaults;
        CalderwickID &account;
        UpdateAlert &alert;
        UpdateProgressPanel &panel;
        std::function<QString()> languageCode;
    };

    struct Setup
    {
        QString version;
        qint64 build = 0;
        QString label;
        bool isBeta = false;
        QString architecture;
        // The raw Ed25519 key archives are signed with; without one nothing can be installed.
        QByteArray publicKey;
        // Where attempts are made (cleaned at start), and where the log and status file lie.
        QString updatesDir;
        QString stateDir;
        // The installed program folder; anything without a bundle file is not one.
        QString installDir;
        // Reopens the installed version once it is in place.
        QStringList relaunch;
        QString shell = QStringLiteral("/bin/sh");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        int lockWaitSeconds = 120;
        // Whether the program may end now, asked before anything is replaced; false when a
        // document keeps it open. Closes nothing.
        std::function<bool()> leave;
        // Closes everything and ends the program for the update, once the script runs.
        std::function<void()> quit;
        // Shows the staged folder in the desktop's file manager.
        std::function<void(const QString &)> reveal;
        // Makes the file a download is written to; called off the main thread.
        UpdateArchiveWriter::Open openArchive = UpdateArchiveWriter::openNewFile;
        // Whether this user may replace the installed folder; asked on the download's thread
        // before anything is fetched.
        std::function<bool(const QString &installDir)> canReplace = UpdateSwap::canReplace;
    };

    static constexpr qint64 kStartDelayMs = 6000;
    static constexpr qint64 kDailyMs = 86400000;
    static constexpr qint64 kFeedTimeoutMs = 20000;
    static constexpr int kArchiveTimeoutMs = 60000;
    static constexpr int kCountdownSeconds = 10;

    SoftwareUpdate(const Services &services, const Setup &setup, QObject *parent = nullptr);
    ~SoftwareUpdate() override;

    Phase phase() const { return m_phase; }
    double fraction() const { return m_fraction; }
    QString failureMessage() const { return m_failure; }
    const std::optional<Release> &availableRelease() const { return m_available; }
    QString availableVersion() const { return m_available ? m_available->version.value_or(QString()) : QString(); }
    qint64 received() const { return m_received; }
    qint64 expected() const { return m_expected; }
    double receivedBytes() const { return double(m_received); }
    double expectedBytes() const { return double(m_expected); }
    const std::optional<Release> &downloadingRelease() const { return m_downloadingRelease; }
    bool hasDownloadingRelease() const { return m_downloadingRelease.has_value(); }
    std::optional<int> restartIn() const { return m_restartIn; }
    int restartInValue() const { return m_restartIn.value_or(-1); }
    QDateTime lastChecked() const { return m_lastChecked; }
    bool automatic() const { return m_automatic; }
    void setAutomatic(bool automatic);
    bool betaUpdates() const { return m_betaUpdates; }
    // Stored, and a check follows, also for an unchanged value.
    void setBetaUpdates(bool beta);
    bool wantsBeta() const;
    QString version() const;
    qint64 build() const { return m_setup.build; }
    int buildNumber() const { return int(m_setup.build); }
    QString label() const { return m_setup.label; }
    bool isBeta() const { return m_setup.isBeta; }
    QString wordmarkName() const;
    // Estimated seconds until the download completes, once 200000 bytes and a second have passed.
    std::optional<double> secondsLeft() const;
    // The unpacked program waiting to be installed; empty when none.
    QString staged() const { return m_staged; }
    bool isBusy() const;
    // "OrvoOS 27 Developer Beta": the major version of the running one (up to its first blank,
    // then its first "."), "27" when that leaves nothing.
    static QString majorVersion(const QString &version);
    Q_INVOKABLE QString developerChannelName() const;
    QString progressTitle() const;
    QString progressBody() const;
    QString statusLine() const;
    QString summary() const;

    // Cleans earlier attempts, reports an install that failed after the last run (and keeps its
    // build from being fetched again by itself), and starts the checks: one after 6 s, then daily.
    Q_INVOKABLE void start();
    Q_INVOKABLE void check(bool interactive);
    // Offers the available release in the alert.
    Q_INVOKABLE void ask();
    void download(const Release &release, bool thenInstall);
    // The progress window's "Try Again": the last release handed to the download, installed at once.
    Q_INVOKABLE void tryAgain();
    Q_INVOKABLE void cancelDownload();
    Q_INVOKABLE void installNow();
    // At termination: the staged program replaces the installed one, without reopening.
    void installOnQuit();
    // At a restart: the staged program replaces the installed one and is reopened in its place.
    // False when nothing is handed over; the caller then relaunches the program itself.
    bool installOnRestart();
    void scheduleRestart();
    Q_INVOKABLE void postponeRestart();
    Q_INVOKABLE void restartNow();

Q_SIGNALS:
    void phaseChanged();
    void progressChanged();
    void downloadingReleaseChanged();
    void restartInChanged();
    void lastCheckedChanged();
    void automaticChanged();
    void betaUpdatesChanged();
    void wantsBetaChanged();
    void textsChanged();

private:
    void setPhase(Phase phase, const QString &failure = {}, std::optional<Release> available = std::nullopt,
                  double fraction = 0);
    void fail(const QString &message);
    void setProgress(qint64 received, qint64 expected);
    void setRestartIn(std::optional<int> value);
    void checkInBackground();
    void onFeed(bool interactive, bool reached, int status, const QByteArray &body);
    void offer(const Release &release);
    void onAlert(int choice, bool automatic);
    // Takes its own copy: the release given may be the one the phase holds, which it replaces.
    void fetch(Release release, bool thenInstall);
    void finishFetch(const UpdateTransfer::Outcome &outcome, const Release &release, bool thenInstall);
    void staging(const Release &release, bool thenInstall, const QString &archive, const QByteArray &sha256);
    void endAttempt();
    bool fromApiHost(const QUrl &url) const;
    bool installWhenEnded(bool reopen);
    bool swap(bool reopen);

    Clock &m_clock;
    UserDefaults &m_defaults;
    CalderwickID &m_account;
    UpdateAlert &m_alert;
    UpdateProgressPanel &m_panel;
    std::function<QString()> m_languageCode;
    Setup m_setup;

    Phase m_phase = Phase::idle;
    double m_fraction = 0;
    QString m_failure;
    std::optional<Release> m_available;
    qint64 m_received = 0;
    qint64 m_expected = 0;
    qint64 m_startedMs = 0;
    std::optional<Release> m_downloadingRelease;
    std::optional<int> m_restartIn;
    QDateTime m_lastChecked;
    bool m_automatic = true;
    bool m_betaUpdates = false;
    // An install that failed after the last run: what a background check falls back to.
    QString m_installReport;
    // The failed install's status has been read; the first check waits for it.
    bool m_statusRead = false;
    bool m_checkWhenRead = false;

    // The download, verification or installation under way, and the fetch's transfer.
    bool m_working = false;
    quint64 m_generation = 0;
    QString m_attempt;
    UpdateTransfer m_transfer;
    QString m_staged;
    std::optional<qint64> m_stagedBuild;
    std::optional<Release> m_stagedRelease;
    // The release the alert offers.
    std::optional<Release> m_offered;
    Scheduled m_startCheck;
    Scheduled m_daily;
    Scheduled m_countdown;
    std::unique_ptr<ProcessLock> m_lock;
    bool m_swapStarted = false;
    // A silent download counts down to a restart once staged.
    bool m_restartWhenStaged = false;
};
