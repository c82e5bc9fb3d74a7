/*
 * Takes an update from the feed to the replaced program folder, with one phase that the interface
 * follows. The answer to a check ends the matter, opens the alert or starts a download; a complete
 * download is verified and unpacked on a pool thread, then handed to a script that does the swap.
 * A working flag and the restart countdown together keep a second check or download from starting,
 * and a generation number tells late answers from current ones. Background checks need start() and
 * wait until it has read the last install's status.
 */
#include "Model/Update/SoftwareUpdate.h"

#include "Core/Localization/Localization.h"
#include "Model/Account/CalderwickID.h"
#include "Model/Update/UpdateAlert.h"
#include "Model/Update/UpdateLog.h"
#include "Model/Update/UpdateProgressPanel.h"
#include "Model/Update/UpdateStaging.h"
#include "Platform/Update/UpdateSwap.h"
#include "Platform/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QFutureWatcher>
#include <QUrlQuery>
#include <QtConcurrent/QtConcurrentRun>

#include <QThreadPool>

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

const QString kLastChecked = QStringLiteral("updateLastChecked");
const QString kSkippedBuild = QStringLiteral("updateSkippedBuild");
const QString kFailedBuild = QStringLiteral("updateFailedBuild");
const QString kAutomatic = QStringLiteral("autoUpdate");
const QString kBeta = QStringLiteral("betaUpdates");
// The messages are kept untranslated and pass through L or LF when shown, so m_installReport holds
// such a key too, not a finished text.
const QString kCheckFailed = QStringLiteral("Couldn’t check for updates. Check your internet connection.");
const QString kCannotDownload = QStringLiteral("The update can’t be downloaded.");
const QString kDownloadFailed
    = QStringLiteral("The update can’t be downloaded. Check your internet connection and try again.");
const QString kDamaged = QStringLiteral("The downloaded update is damaged. Try again.");
const QString kNotInstalled = QStringLiteral("The update couldn’t be installed. Your current version was kept.");
const QString kCannotReplace
    = QStringLiteral("The update can’t be installed because you don’t have permission to replace “%@”.");
const QString kStatusName = QStringLiteral("update-status");
const QString kLogName = QStringLiteral("OrvoOS Update.log");

// A SHA-256 is 32 bytes, so 64 hexadecimal digits. Both letter cases pass; staging() lowers them
// before the digest is compared.
bool isHexDigest(const QString &text)
{
    return text.size() == 64
        && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return std::isxdigit(c.toLatin1()) && c.unicode() < 128; });
}

// Decodes strictly: one stray character fails the whole text, and so does any length other than
// the 64 bytes of an Ed25519 signature.
std::optional<QByteArray> rawSignature(const QString &base64)
{
    const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != 64)
        return std::nullopt;
    return decoded.decoded;
}

struct InstallStatus
{
    // True whenever the status file exists, even if it can't be opened or names no build.
    bool failed = false;
    // The build that failed, when the status names it.
    std::optional<qint64> build;
};

// The status a failed install left, read and removed: the build on its first line, then the step
// that failed.
InstallStatus takeInstallStatus(const QString &stateDir)
{
    QFile status(QDir(stateDir).filePath(kStatusName));
    if (!status.exists())
        return {};
    // Reads at most 4096 bytes, so an oversized file can't fill the memory.
    const QList<QByteArray> lines = status.open(QIODevice::ReadOnly) ? status.read(4096).split('\n') : QList<QByteArray>();
    // Removed at once, so one failed install is reported in one run only.
    status.remove();
    bool number = false;
    // The build counts only when a line break follows it: "2710" with a second line after it gives
    // 2710, while "2710" alone, a zero or a word gives none.
    const qint64 build = lines.size() > 1 ? lines.first().toLongLong(&number) : 0;
    return {true, number && build > 0 ? std::optional<qint64>(build) : std::nullopt};
}

} // namespace

SoftwareUpdate::SoftwareUpdate(const Services &services, const Setup &setup, QObject *parent)
    : QObject(parent)
    , m_clock(services.clock)
    , m_defaults(services.defaults)
    , m_account(services.account)
    , m_alert(services.alert)
    , m_panel(services.panel)
    , m_languageCode(services.languageCode)
    , m_setup(setup)
    , m_lock(std::make_unique<ProcessLock>())
{
    // Values never stored fall back to no last check, automatic updates on and betas off.
    m_lastChecked = m_defaults.dateValue(kLastChecked).value_or(QDateTime());
    m_automatic = m_defaults.boolValue(kAutomatic).value_or(true);
    m_betaUpdates = m_defaults.boolValue(kBeta).value_or(false);
    connect(&m_account, &CalderwickID::accountChanged, this, &SoftwareUpdate::wantsBetaChanged);
    // The header only forward-declares UpdateAlert, so the choice travels as an int and onAlert()
    // turns it back.
    connect(&m_alert, &UpdateAlert::answered, this,
            [this](UpdateAlert::Choice choice, bool automatic) { onAlert(int(choice), automatic); });
    // The texts are composed from the phase, the progress, the countdown and the release, so a
    // change in one of these has to announce them again.
    connect(this, &SoftwareUpdate::phaseChanged, this, &SoftwareUpdate::textsChanged);
    connect(this, &SoftwareUpdate::progressChanged, this, &SoftwareUpdate::textsChanged);
    connect(this, &SoftwareUpdate::restartInChanged, this, &SoftwareUpdate::textsChanged);
    connect(this, &SoftwareUpdate::downloadingReleaseChanged, this, &SoftwareUpdate::textsChanged);
    connect(&m_transfer, &UpdateTransfer::progress, this, [this](qint64 received, qint64 total) {
        // A total below 1 means the server named none; the size from the release then stays in
        // use.
        setProgress(received, total >= 1 ? total : m_expected);
        // The phase is tested so that late progress can't pull a verification back to downloading.
        // 5000000 of 20000000 bytes give 0.25, and the cap holds the fraction at 1 if more arrives
        // than was announced.
        if (m_phase == Phase::downloading && m_expected > 0)
            setPhase(Phase::downloading, {}, std::nullopt, std::min(double(m_received) / double(m_expected), 1.0));
    });
}

SoftwareUpdate::~SoftwareUpdate() = default;

void SoftwareUpdate::setAutomatic(bool automatic)
{
    // Stored before the comparison, so a default that was only assumed becomes a stored choice
    // even when nothing changes.
    m_defaults.set(kAutomatic, automatic);
    if (m_automatic == automatic)
        return;
    m_automatic = automatic;
    Q_EMIT automaticChanged();
}

void SoftwareUpdate::setBetaUpdates(bool beta)
{
    m_defaults.set(kBeta, beta);
    if (m_betaUpdates != beta) {
        m_betaUpdates = beta;
        Q_EMIT betaUpdatesChanged();
        Q_EMIT wantsBetaChanged();
    }
    // Queued, so the setter returns to its caller before the phase changes. If a download or
    // countdown is under way when it runs, check() drops it instead of postponing it.
    QMetaObject::invokeMethod(this, [this] { check(true); }, Qt::QueuedConnection);
}

// The setting alone isn't enough: the account must be signed in and marked as developer or seed.
// Signing out therefore switches to the release channel while the stored setting stays.
bool SoftwareUpdate::wantsBeta() const
{
    return m_betaUpdates && m_account.account() && (m_account.account()->developer || m_account.account()->seed);
}

QString SoftwareUpdate::version() const
{
    return m_setup.version.isEmpty() ? QStringLiteral("27") : m_setup.version;
}

QString SoftwareUpdate::wordmarkName() const
{
    return QStringLiteral(" X ") + version() + (m_setup.label.isEmpty() ? QString() : QLatin1Char(' ') + m_setup.label);
}

QString SoftwareUpdate::majorVersion(const QString &version)
{
    // "27.1 Beta 2" is cut to "27.1" at the blank, then to "27" at the point.
    const QString major = version.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('.'), 0, 0);
    return major.isEmpty() ? QStringLiteral("27") : major;
}

QString SoftwareUpdate::developerChannelName() const
{
    return LF(QStringLiteral("OrvoOS %@ Developer Beta"), {majorVersion(m_setup.version)});
}

std::optional<double> SoftwareUpdate::secondsLeft() const
{
    // The rate is the average since fetch() set the start time. With 1000000 of 5000000 bytes
    // after 4 s it is 250000 bytes a second, which leaves 16 s.
    const double elapsed = double(m_clock.uptimeMs() - m_startedMs) / 1000;
    // Too few bytes or too short a time give a wild estimate, and a finished download has nothing
    // left to estimate.
    if (m_received <= 200000 || m_received >= m_expected || elapsed <= 1)
        return std::nullopt;
    return double(m_expected - m_received) / (double(m_received) / elapsed);
}

bool SoftwareUpdate::isBusy() const
{
    // The countdown counts as busy although nothing is working. A running check does not, so a
    // second check may overtake it; installNow() doesn't ask here, since it has to run when the
    // countdown ends.
    return m_working || m_restartIn.has_value();
}

QString SoftwareUpdate::progressTitle() const
{
    // Before a download has been handed over, or when its release names no version, the running
    // version stands in.
    QString name = QStringLiteral("OrvoOS ")
        + (m_downloadingRelease && m_downloadingRelease->version ? *m_downloadingRelease->version : version());
    if (m_downloadingRelease && m_downloadingRelease->build)
        name += QStringLiteral(" (Build ") + QString::number(*m_downloadingRelease->build) + QLatin1Char(')');
    // The phase is converted by its number, so Moment must keep its values in the same order as
    // Phase.
    return UpdateTexts::progressTitle(UpdateTexts::Moment(m_phase), m_restartIn.has_value(), name);
}

QString SoftwareUpdate::progressBody() const
{
    return UpdateTexts::progressBody(UpdateTexts::Moment(m_phase), m_restartIn, m_failure,
                                     UpdateTexts::detail(m_received, m_expected, secondsLeft()));
}

QString SoftwareUpdate::statusLine() const
{
    return UpdateTexts::statusLine(UpdateTexts::Moment(m_phase), availableVersion(), m_received, m_expected, m_failure);
}

QString SoftwareUpdate::summary() const
{
    return UpdateTexts::summary(UpdateTexts::Moment(m_phase), availableVersion(), m_failure);
}

// Sets all four values together: whatever a caller leaves out is cleared, so moving to a phase
// without passing the release drops it. The release comes by value because a caller may pass one
// that refers to m_available itself.
void SoftwareUpdate::setPhase(Phase phase, const QString &failure, std::optional<Release> available, double fraction)
{
    // Repeating the same state sends no signal, but a new fraction within the same phase does.
    if (phase == m_phase && failure == m_failure && available == m_available && fraction == m_fraction)
        return;
    m_phase = phase;
    m_failure = failure;
    m_available = std::move(available);
    m_fraction = fraction;
    Q_EMIT phaseChanged();
}

void SoftwareUpdate::fail(const QString &message)
{
    setPhase(Phase::failed, message);
}

void SoftwareUpdate::setProgress(qint64 received, qint64 expected)
{
    if (received == m_received && expected == m_expected)
        return;
    m_received = received;
    m_expected = expected;
    Q_EMIT progressChanged();
}

void SoftwareUpdate::setRestartIn(std::optional<int> value)
{
    if (value == m_restartIn)
        return;
    m_restartIn = value;
    Q_EMIT restartInChanged();
}

void SoftwareUpdate::start()
{
    // Copied for the pool thread, which then never touches this object.
    const QString updatesDir = m_setup.updatesDir;
    const QString stateDir = m_setup.stateDir;
    auto *watcher = new QFutureWatcher<InstallStatus>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        const InstallStatus status = watcher->result();
        if (status.failed) {
            m_installReport = kNotInstalled;
            // Stored before the waiting check is let go below, because onFeed() compares the
            // offered build with it.
            if (status.build)
                m_defaults.set(kFailedBuild, *status.build);
            // Shown at once only if nothing else has begun; otherwise the report stays in
            // m_installReport for the next background check.
            if (!isBusy() && m_phase == Phase::idle)
                fail(L(m_installReport));
        }
        m_statusRead = true;
        // Runs the check that checkInBackground() put off, once, however many were asked for while
        // waiting.
        if (std::exchange(m_checkWhenRead, false))
            check(false);
    });
    watcher->setFuture(QtConcurrent::run([updatesDir, stateDir] {
        // Both steps wait on the disk, so they run off the main thread.
        UpdateStaging::removeAttempts(updatesDir);
        return takeInstallStatus(stateDir);
    }));
    m_startCheck = m_clock.after(kStartDelayMs, this, [this] { checkInBackground(); });
    m_daily = m_clock.every(kDailyMs, this, [this] { checkInBackground(); });
}

void SoftwareUpdate::checkInBackground()
{
    // Not before the last run's status is known, so a build that failed to install is not fetched.
    if (!m_statusRead) {
        m_checkWhenRead = true;
        return;
    }
    check(false);
}

void SoftwareUpdate::check(bool interactive)
{
    if (isBusy())
        return;
    // This also clears an earlier failure and the available release until the answer comes.
    setPhase(Phase::checking);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("build"), QString::number(m_setup.build));
    query.addQueryItem(QStringLiteral("channel"), wantsBeta() ? QStringLiteral("beta") : QStringLiteral("release"));
    AccountHttp::Headers headers;
    if (m_account.token())
        headers.append({"Authorization", "Bearer " + m_account.token()->toUtf8()});
    // If a second check starts before the first is answered, they hold, say, 3 and 4; the answer
    // carrying 3 then no longer matches and is dropped.
    const quint64 generation = ++m_generation;
    m_account.http().send("GET", QStringLiteral("updates?") + query.toString(QUrl::FullyEncoded), headers, QByteArray(),
                          kFeedTimeoutMs, this, [this, interactive, generation](const AccountHttp::Answer &answer) {
                              // A newer check, or a download begun meanwhile, has the last word.
                              if (generation != m_generation || isBusy())
                                  return;
                              onFeed(interactive, answer.reached, answer.status, answer.body);
                          });
}

void SoftwareUpdate::onFeed(bool interactive, bool reached, int status, const QByteArray &body)
{
    // No connection, a status other than 200 and a body that can't be decoded are all treated
    // alike, as a failed check.
    const std::optional<Release> release = reached && status == 200 ? Release::decode(body) : std::nullopt;
    if (!release) {
        // Only a check the user asked for reports its failure. A background check goes back to the
        // failed install's message, if there is one, or to idle.
        if (interactive)
            fail(L(kCheckFailed));
        else if (!m_installReport.isEmpty())
            fail(L(m_installReport));
        else
            setPhase(Phase::idle);
        return;
    }
    // Reached only with a decoded answer, so a failed check leaves the last date as it was.
    const QDateTime now = m_clock.now();
    m_defaults.set(kLastChecked, now);
    if (m_lastChecked != now) {
        m_lastChecked = now;
        Q_EMIT lastCheckedChanged();
    }
    // The build number decides, not the version text: with build 2710 running, an offered 2710 or
    // 2709 is up to date, and so is a release without a build.
    if (!release->available || !release->build || *release->build <= m_setup.build) {
        m_installReport.clear();
        setPhase(Phase::upToDate);
        return;
    }
    // A build that failed to install is fetched again only when the user asks for it, and its
    // failure stays told until then.
    if (!interactive && release->build == m_defaults.intValue(kFailedBuild)) {
        // The report is empty in later runs, since the status file was removed when first read,
        // while the failed build stays stored. The release is then shown but not fetched.
        if (m_installReport.isEmpty())
            setPhase(Phase::available, {}, release);
        else
            fail(L(m_installReport));
        return;
    }
    m_installReport.clear();
    // Set before the tests below, so a skipped or already staged build still shows as available
    // and ask() can offer it.
    setPhase(Phase::available, {}, release);
    // Skipping silences background checks only; a check by the user offers the build again.
    if (!interactive && release->build == m_defaults.intValue(kSkippedBuild).value_or(0))
        return;
    // The build already waiting is installed at quit; it is neither offered nor fetched again.
    if (!interactive && m_stagedBuild == release->build)
        return;
    // A check by the user opens the alert even when automatic updates are on.
    if (interactive || !m_automatic) {
        offer(*release);
        return;
    }
    // Set before the download because staging() reads it at the end: the countdown starts there
    // instead of an immediate install.
    m_restartWhenStaged = true;
    download(*release, false);
}

void SoftwareUpdate::ask()
{
    // The release is held only while the phase is available, so in other phases this does nothing.
    if (m_phase == Phase::available && m_available)
        offer(*m_available);
}

void SoftwareUpdate::offer(const Release &release)
{
    QString text = LF(QStringLiteral("OrvoOS %@ is now available—you have %@. Would you like to download it now?"),
                      {release.version.value_or(QString()), version()});
    const QString notes = release.notesFor(m_languageCode ? m_languageCode() : QStringLiteral("en"));
    if (!notes.isEmpty())
        text += QStringLiteral("\n\n") + notes;
    // Kept apart from m_available, which a later change of phase may clear while the alert is
    // still open.
    m_offered = release;
    m_alert.offer(text, m_automatic);
}

void SoftwareUpdate::onAlert(int choice, bool automatic)
{
    // The checkbox is stored with each answer, including "later" and "skip".
    setAutomatic(automatic);
    if (!m_offered)
        return;
    const Release release = *m_offered;
    switch (UpdateAlert::Choice(choice)) {
    case UpdateAlert::Choice::install:
        // This download installs as soon as it is staged, so a countdown left over from a silent
        // one must not follow.
        m_restartWhenStaged = false;
        m_panel.show();
        download(release, true);
        break;
    case UpdateAlert::Choice::skip:
        if (release.build)
            m_defaults.set(kSkippedBuild, *release.build);
        break;
    case UpdateAlert::Choice::later:
        break;
    }
}

// Compares scheme, exact host and port. An address without a port equals one that names 443; a
// subdomain of the API's host doesn't pass.
bool SoftwareUpdate::fromApiHost(const QUrl &url) const
{
    const QUrl api = m_account.http().api();
    return url.isValid() && url.scheme() == QLatin1String("https") && url.host() == api.host()
        && url.port(443) == api.port(443);
}

void SoftwareUpdate::download(const Release &release, bool thenInstall)
{
    if (isBusy())
        return;
    // The build already staged is installed as it is, never fetched over itself.
    if (!m_staged.isEmpty() && release.build && m_stagedBuild == release.build) {
        if (thenInstall)
            installNow();
        else
            setPhase(Phase::available, {}, release);
        return;
    }
    const QUrl url = release.url ? QUrl(*release.url, QUrl::StrictMode) : QUrl();
    // Each field has to be present here because fetch() and staging() read them without asking
    // again. The size limit is checked before a byte is fetched.
    const bool complete = fromApiHost(url) && release.build && release.version && release.sha256
        && isHexDigest(*release.sha256) && release.signature && rawSignature(*release.signature) && release.size
        && *release.size > 0 && *release.size <= UpdateStaging::maxArchiveBytes;
    // Without a public key no signature could be verified, so the download is refused up front.
    if (!complete || m_setup.publicKey.isEmpty()) {
        fail(L(kCannotDownload));
        return;
    }
    fetch(release, thenInstall);
}

void SoftwareUpdate::fetch(Release release, bool thenInstall)
{
    // Each fetch gets its own folder. Failing here comes before m_working is set, so nothing has
    // to be undone.
    const std::optional<QString> attempt = UpdateStaging::makeAttempt(m_setup.updatesDir);
    if (!attempt) {
        fail(L(kDownloadFailed));
        return;
    }
    // From here on checks and other downloads are turned away, until endAttempt() or a staged
    // result clears it.
    m_working = true;
    m_installReport.clear();
    m_attempt = *attempt;
    if (m_downloadingRelease != release) {
        m_downloadingRelease = release;
        Q_EMIT downloadingReleaseChanged();
    }
    setPhase(Phase::downloading);
    setProgress(0, *release.size);
    m_startedMs = m_clock.uptimeMs();

    // The transfer is reused and the handler below carries its release along. Without this, a
    // second fetch would also run the first one's handler with the old release.
    disconnect(&m_transfer, &UpdateTransfer::finished, this, nullptr);
    connect(&m_transfer, &UpdateTransfer::finished, this,
            [this, release, thenInstall](const UpdateTransfer::Outcome &outcome) {
                finishFetch(outcome, release, thenInstall);
            });
    // Nothing is fetched for a folder the swap could not replace; a program that doesn't run from
    // an install folder has nothing to replace.
    const auto replaceable = [installDir = m_setup.installDir, canReplace = m_setup.canReplace] {
        // Works on copies because it runs on the download's thread. Without a canReplace function
        // the folder counts as replaceable.
        return !UpdateStaging::isBundle(installDir) || !canReplace || canReplace(installDir);
    };
    m_transfer.start({QUrl(*release.url), *release.size, *attempt + QStringLiteral("/update.zip"), m_setup.openArchive,
                      kArchiveTimeoutMs, replaceable});
}

void SoftwareUpdate::finishFetch(const UpdateTransfer::Outcome &outcome, const Release &release, bool thenInstall)
{
    // In each of these early exits endAttempt() comes before the phase, so whoever reacts to
    // phaseChanged already finds the updater free.
    if (outcome.cancelled) {
        endAttempt();
        // Cancelling keeps the release available, so it can be offered again without a new check.
        setPhase(Phase::available, {}, release);
        return;
    }
    if (outcome.refused) {
        endAttempt();
        fail(LF(kCannotReplace, {QDir::cleanPath(m_setup.installDir)}));
        return;
    }
    // A redirect may have stayed on the same origin and still left the API's host.
    if (!outcome.complete || !fromApiHost(outcome.url)) {
        endAttempt();
        fail(L(outcome.diskFull ? UpdateTransfer::diskFullKey() : kDownloadFailed));
        return;
    }
    // m_working stays set, so the download passes into verification without a gap in which a check
    // could start.
    staging(release, thenInstall, m_attempt + QStringLiteral("/update.zip"), outcome.sha256);
}

void SoftwareUpdate::staging(const Release &release, bool thenInstall, const QString &archive, const QByteArray &sha256)
{
    setPhase(Phase::verifying);
    // Filled by position, and the optionals are read unchecked; download() made sure that they
    // hold values.
    UpdateStaging::Expected expected{*release.size, release.sha256->toLower().toLatin1(),
                                     *rawSignature(*release.signature), *release.build, *release.version,
                                     m_setup.architecture};
    // Also outdates the answer of a check that was sent before the download began.
    const quint64 generation = ++m_generation;
    auto *watcher = new QFutureWatcher<UpdateStaging::Result>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, release, thenInstall, generation] {
        watcher->deleteLater();
        if (generation != m_generation)
            return;
        const UpdateStaging::Result result = watcher->result();
        if (result.outcome != UpdateStaging::Outcome::staged) {
            endAttempt();
            // Only a damaged archive gets its own message; other outcomes are told as a failed
            // download.
            fail(L(result.outcome == UpdateStaging::Outcome::damaged ? kDamaged : kDownloadFailed));
            return;
        }
        // Cleared before the next step, because installNow() sets it again and the countdown has
        // its own busy state. The attempt's folder is kept, as the staged program lies inside it.
        m_working = false;
        m_staged = result.staged;
        m_stagedBuild = release.build;
        m_stagedRelease = release;
        if (thenInstall) {
            installNow();
            return;
        }
        setPhase(Phase::available, {}, release);
        if (m_restartWhenStaged)
            scheduleRestart();
    });
    watcher->setFuture(QtConcurrent::run(UpdateStaging::verifyAndUnpack, archive, m_attempt, expected,
                                         m_setup.publicKey, sha256));
}

void SoftwareUpdate::endAttempt()
{
    m_working = false;
    // An empty path would mean the current working directory to QDir, and that would be deleted
    // with all its contents.
    if (!m_attempt.isEmpty()) {
        // The deletion runs on a pool thread, so it takes a copy; the member is cleared right
        // after.
        const QString attempt = m_attempt;
        QThreadPool::globalInstance()->start([attempt] { QDir(attempt).removeRecursively(); });
    }
    m_attempt.clear();
}

void SoftwareUpdate::tryAgain()
{
    m_restartWhenStaged = false;
    if (m_downloadingRelease)
        download(*m_downloadingRelease, true);
}

void SoftwareUpdate::cancelDownload()
{
    // Verifying and installing can't be cancelled here. The phase changes only when the transfer
    // reports back as cancelled to finishFetch().
    if (m_phase != Phase::downloading)
        return;
    m_transfer.cancel();
}

void SoftwareUpdate::installNow()
{
    // After a swap has started, a second call must not start another script for the same folder.
    if (m_staged.isEmpty() || m_swapStarted)
        return;
    m_working = true;
    setPhase(Phase::installing);
    // A program that doesn't run from an install folder can't be swapped; the unpacked one is
    // shown to the user instead and stays staged.
    if (!UpdateStaging::isBundle(m_setup.installDir)) {
        if (m_setup.reveal)
            m_setup.reveal(m_staged);
        m_working = false;
        setPhase(Phase::idle);
        return;
    }
    // Asked before anything is replaced: a document that can't be left stops the way out with
    // every app as it was, and the update waits, staged, for the next chance or the quit.
    if (m_setup.leave && !m_setup.leave()) {
        m_working = false;
        // Stops a countdown that is still running, so it can't try the install again by itself a
        // moment later.
        m_countdown.cancel();
        setRestartIn(std::nullopt);
        setPhase(Phase::available, {}, m_stagedRelease);
        return;
    }
    if (!swap(true)) {
        // The staged program is kept when the swap can't start, so a later call or the quit can
        // try again.
        m_working = false;
        fail(L(kNotInstalled));
        return;
    }
    // The script is already running and replaces the folder only after this process has ended.
    // Until then m_working stays set and the phase remains installing.
    if (m_setup.quit)
        m_setup.quit();
}

void SoftwareUpdate::installOnQuit()
{
    installWhenEnded(false);
}

bool SoftwareUpdate::installOnRestart()
{
    return installWhenEnded(true);
}

bool SoftwareUpdate::installWhenEnded(bool reopen)
{
    // Also false once installNow() has started the swap, so the quit that follows it doesn't start
    // a second one.
    if (m_staged.isEmpty() || m_swapStarted || !UpdateStaging::isBundle(m_setup.installDir))
        return false;
    // Neither leave nor quit is called here, since the program is already ending; a failure goes
    // only to the log.
    if (!swap(reopen))
        return false;
    // Nothing more is checked or fetched by a program on its way out.
    m_working = true;
    return true;
}

bool SoftwareUpdate::swap(bool reopen)
{
    const QDir updates(m_setup.updatesDir);
    const QString lock = updates.filePath(UpdateStaging::lockFile);
    // Taken before the script starts and kept on success. The script gets the lock's path and the
    // longest time to wait for it.
    if (!m_lock->hold(lock)) {
        qCWarning(lcUpdate) << "The update's lock could not be taken; nothing was installed";
        return false;
    }
    // The job is filled by position. For its third value two steps up are taken: from a program in
    // "A/unpacked" the first gives "unpacked", the second the attempt's folder "A".
    const QDir state(m_setup.stateDir);
    // The attempt's folder, which holds the "unpacked" folder, goes once the swap is done.
    UpdateSwap::Job job{m_staged,
                        QDir::cleanPath(m_setup.installDir),
                        QFileInfo(QFileInfo(m_staged).absolutePath()).absolutePath(),
                        state.filePath(kLogName),
                        state.filePath(kStatusName),
                        lock,
                        m_setup.lockWaitSeconds,
                        reopen,
                        m_setup.relaunch,
                        m_setup.environment,
                        m_stagedBuild.value_or(0)};
    if (!UpdateSwap::start(job, m_setup.shell)) {
        qCWarning(lcUpdate) << "The update's installer could not start; nothing was installed";
        // Let go again, so that a later attempt can take the lock.
        m_lock->release();
        return false;
    }
    m_swapStarted = true;
    // The staged folder now belongs to the script, so it is no longer offered for installing.
    m_staged.clear();
    m_stagedBuild.reset();
    return true;
}

void SoftwareUpdate::scheduleRestart()
{
    // Set before the panel opens, so the updater is already busy when the window appears.
    setRestartIn(kCountdownSeconds);
    m_panel.show();
    // Without this, a second call would leave two timers counting the same seconds down.
    m_countdown.cancel();
    m_countdown = m_clock.every(1000, this, [this] {
        // Starts from 10: nine ticks show 9 down to 1, and the tenth gives 0 and installs.
        const int left = m_restartIn.value_or(1) - 1;
        if (left > 0) {
            setRestartIn(left);
            return;
        }
        m_countdown.cancel();
        // Cleared before installing, so the texts no longer speak of a countdown.
        setRestartIn(std::nullopt);
        installNow();
    });
}

void SoftwareUpdate::postponeRestart()
{
    // Only the countdown ends. The update stays staged and can still be installed at the quit or
    // by restartNow().
    m_countdown.cancel();
    setRestartIn(std::nullopt);
    m_panel.close();
}

void SoftwareUpdate::restartNow()
{
    // Ends the countdown first, so its timer can't call installNow() a second time.
    postponeRestart();
    installNow();
}

#include "moc_SoftwareUpdate.cpp"
