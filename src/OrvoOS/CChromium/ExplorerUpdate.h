#pragma once

#include "CChromium/EngineArchive.h"
#include "Platform/Update/UpdateTransfer.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QNetworkReply;

// The engine updater: asks the update feed whether a newer engine build exists, and on request
// downloads, verifies and installs it beside the running one for the next launch. Runs only when
// asked (the store's Updates tab); the running engine is never touched. The archive is fetched
// and written off the main thread, every write checked; a full disk is told as such.
//
// The feed is GET <api>app-updates/explorer?architecture=..&abi=1&build=<installed>, answering
// {"release": {"build", "version", "size", "sha256", "signature" (base64 Ed25519 over the
// archive's bytes)}} or no release; the archive comes from .../download with the release's build.
// Answers count only with status 200 from https on the feed's own host, after any redirects.
class ExplorerUpdate : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the system")
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    // The failure's text (an English key shown through L), empty unless failed.
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY phaseChanged)
    Q_PROPERTY(int availableBuild READ availableBuild NOTIFY phaseChanged)
    Q_PROPERTY(QString availableVersion READ availableVersion NOTIFY phaseChanged)

public:
    enum class Phase { idle, checking, current, available, downloading, installing, pendingRestart, failed };
    Q_ENUM(Phase)

    struct Setup
    {
        // The account API's base address, ending in "/".
        QUrl api;
        QString enginesDir;
        QString bundleFrameworks;
        // The build of the engine running in this process, if any.
        std::optional<int> runningBuild;
        // Without one, updates can't be checked: none could be verified.
        QByteArray publicKey;
        // Makes the file the archive is written to; called off the main thread.
        UpdateArchiveWriter::Open openArchive = UpdateArchiveWriter::openNewFile;
    };

    static constexpr int feedTimeoutMs = 20000;
    static constexpr int archiveTimeoutMs = 120000;

    explicit ExplorerUpdate(const Setup &setup, QObject *parent = nullptr);
    ~ExplorerUpdate() override;

    Phase phase() const { return m_phase; }
    QString failureMessage() const { return m_failure; }
    const std::optional<EngineArchive::Release> &offered() const { return m_offered; }
    int availableBuild() const { return m_offered ? m_offered->build : 0; }
    QString availableVersion() const { return m_offered ? m_offered->version : QString(); }
    // Why the last install failed; never shown.
    EngineArchive::Error lastInstallError() const { return m_lastInstallError; }

    // Does nothing while checking, downloading or installing. Without a key to check updates
    // with, fails without asking the feed: whatever it offered could never be installed.
    Q_INVOKABLE void check();
    // Installs the offered release; does nothing unless one is offered.
    Q_INVOKABLE void install();

    static std::optional<std::optional<EngineArchive::Release>> decodeFeed(const QByteArray &json);
    // The request of the feed, or of the archive when download is true, for the build installed.
    QNetworkRequest request(bool download, int build, int timeoutMs) const;

Q_SIGNALS:
    void phaseChanged();

private:
    bool fromFeedHost(const QUrl &final) const;
    bool acceptable(QNetworkReply *reply) const;
    void setPhase(Phase phase, const QString &failure = QString());
    int installedBuild() const;
    // The phase when nothing newer is offered: a restart is pending while a newer build than the
    // running one is installed.
    Phase noOffer(int installed) const;
    void finishDownload(const UpdateTransfer::Outcome &outcome, const EngineArchive::Release &release);
    void failInstall(EngineArchive::Error error);
    // Removes the downloaded archive off the main thread.
    void dropArchive();

    Setup m_setup;
    QNetworkAccessManager m_network;
    Phase m_phase = Phase::idle;
    QString m_failure;
    std::optional<EngineArchive::Release> m_offered;
    UpdateTransfer m_transfer;
    // Where the archive is being written or lies; empty when there is none.
    QString m_archive;
    QPointer<QNetworkReply> m_reply;
    EngineArchive::Error m_lastInstallError = EngineArchive::Error::none;
};
