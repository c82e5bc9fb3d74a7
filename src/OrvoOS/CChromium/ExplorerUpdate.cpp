/*
 * Drives an engine update as a chain of phases: a feed request, an offer, a download, an
 * installation on a worker thread, and a wait for restart. check() fills m_offered from the feed's
 * answer, install() takes a copy of it and starts the transfer, and finishDownload() passes the
 * archive on to EngineArchive::install. Results come back through signals to this object, which
 * alone changes the phase. The offer is set or cleared before setPhase() in each outcome, because
 * its properties announce their changes through phaseChanged.
 */
#include "CChromium/ExplorerUpdate.h"

#include "CChromium/ExplorerRuntime.h"

#include <ORVOChromium.h>

#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QThreadPool>
#include <QUrlQuery>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

const QString kCheckFailed = QStringLiteral("Couldn’t check for updates. Check your internet connection.");
const QString kInstallFailed = QStringLiteral("The update couldn’t be installed");

// Accepts a release only when all five fields have the right JSON type and range; one bad field
// refuses the whole.
std::optional<EngineArchive::Release> releaseFromJson(const QJsonObject &object)
{
    const QJsonValue build = object.value(QStringLiteral("build"));
    const QJsonValue version = object.value(QStringLiteral("version"));
    const QJsonValue size = object.value(QStringLiteral("size"));
    const QJsonValue sha256 = object.value(QStringLiteral("sha256"));
    const QJsonValue signature = object.value(QStringLiteral("signature"));
    if (!build.isDouble() || !version.isString() || !size.isDouble() || !sha256.isString() || !signature.isString())
        return std::nullopt;
    const double b = build.toDouble();
    const double s = size.toDouble();
    // JSON numbers arrive as doubles, so 120.5 has to be refused explicitly. The limits keep the
    // casts exact: 1e9 fits an int, and 9.0e15 lies below 2^53, up to which a double holds each
    // whole number.
    if (b != std::floor(b) || b < 1 || b > 1e9 || s != std::floor(s) || s < 0 || s > 9.0e15)
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(signature.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return EngineArchive::Release{int(b), version.toString(), qint64(s), sha256.toString(), *decoded};
}

} // namespace

ExplorerUpdate::ExplorerUpdate(const Setup &setup, QObject *parent) : QObject(parent), m_setup(setup)
{
    // Only redirects that stay on the same scheme, host and port are followed; the final address
    // is checked again on every answer.
    m_network.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

ExplorerUpdate::~ExplorerUpdate()
{
    // A QPointer turns null once its reply is deleted, so a reply that finished long ago is not
    // touched here.
    if (m_reply)
        m_reply->abort();
    // A download cut short leaves no part of the archive behind.
    if (!m_archive.isEmpty())
        QFile::remove(m_archive);
}

// The two optionals tell apart two kinds of nothing. The outer one is empty when the answer is
// malformed, which check() reports as a failure; the inner one is empty when the feed validly
// offers no release, as with {"release": null} or {}.
std::optional<std::optional<EngineArchive::Release>> ExplorerUpdate::decodeFeed(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue release = document.object().value(QStringLiteral("release"));
    if (release.isUndefined() || release.isNull())
        return std::optional<EngineArchive::Release>();
    if (!release.isObject())
        return std::nullopt;
    const auto decoded = releaseFromJson(release.toObject());
    if (!decoded)
        return std::nullopt;
    return std::optional<EngineArchive::Release>(decoded);
}

// An api path of /v1 or /v1/ leads to the same /v1/app-updates/explorer, because the slash is
// added only when absent.
QNetworkRequest ExplorerUpdate::request(bool download, int build, int timeoutMs) const
{
    QUrl url = m_setup.api;
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += download ? QStringLiteral("app-updates/explorer/download") : QStringLiteral("app-updates/explorer");
    url.setPath(path);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("architecture"), ExplorerRuntime::architecture());
    query.addQueryItem(QStringLiteral("abi"), QString::number(ORVOChromiumABI));
    query.addQueryItem(QStringLiteral("build"), QString::number(build));
    url.setQuery(query);
    QNetworkRequest request(url);
    // Bypasses any cache, so an old answer cannot hide a newer release.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(timeoutMs);
    return request;
}

bool ExplorerUpdate::fromFeedHost(const QUrl &final) const
{
    return final.scheme() == QLatin1String("https") && final.host() == m_setup.api.host();
}

// The status is tested besides the error because Qt reports no error for other successful codes,
// such as 204.
bool ExplorerUpdate::acceptable(QNetworkReply *reply) const
{
    return reply->error() == QNetworkReply::NoError
        && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200 && fromFeedHost(reply->url());
}

// Phase and failure text are both stored before the one signal they share, so a listener never
// sees a new phase with an old message. Setting the same pair again emits nothing.
void ExplorerUpdate::setPhase(Phase phase, const QString &failure)
{
    if (phase == m_phase && failure == m_failure)
        return;
    m_phase = phase;
    m_failure = failure;
    Q_EMIT phaseChanged();
}

// The list is sorted highest build first, so its first entry is the newest usable one. Engines
// marked as failed to start are not in it and do not count.
int ExplorerUpdate::installedBuild() const
{
    const QList<ExplorerRuntime> installed = ExplorerRuntime::installations(m_setup.enginesDir, m_setup.bundleFrameworks);
    return installed.isEmpty() ? 0 : installed.first().build;
}

void ExplorerUpdate::check()
{
    if (m_phase == Phase::checking || m_phase == Phase::downloading || m_phase == Phase::installing)
        return;
    // A build made without the maker's key could never install an update, so it asks for none and
    // says the check couldn't be made rather than calling itself up to date.
    if (m_setup.publicKey.isEmpty()) {
        m_offered.reset();
        setPhase(Phase::failed, kCheckFailed);
        return;
    }
    // Kept for the handler, so the answer is judged against the same number the feed was sent.
    const int installed = installedBuild();
    setPhase(Phase::checking);
    QNetworkReply *reply = m_network.get(request(false, installed, feedTimeoutMs));
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply, installed] {
        reply->deleteLater();
        const auto feed = acceptable(reply) ? decodeFeed(reply->readAll()) : std::nullopt;
        if (!feed) {
            m_offered.reset();
            setPhase(Phase::failed, kCheckFailed);
            return;
        }
        // The feed's word is not enough: with build 120 installed, an offer of 120 or 119 is
        // treated as no offer.
        if (*feed && (*feed)->build > installed) {
            m_offered = **feed;
            setPhase(Phase::available);
            return;
        }
        m_offered.reset();
        setPhase(noOffer(installed));
    });
}

// Running 118 with 120 installed gives pendingRestart. With no engine running, the installed build
// stands in for it, and the result is current.
ExplorerUpdate::Phase ExplorerUpdate::noOffer(int installed) const
{
    const int running = m_setup.runningBuild.value_or(installed);
    return running < installed ? Phase::pendingRestart : Phase::current;
}

void ExplorerUpdate::install()
{
    if (m_phase != Phase::available || !m_offered)
        return;
    // A copy, because m_offered may be reset while the callbacks below still need the release.
    const EngineArchive::Release release = *m_offered;
    // A name nobody can guess, made new (never over a file already there) and the user's alone.
    m_archive = QDir::tempPath() + QStringLiteral("/orvoos-engine-") + QUuid::createUuid().toString(QUuid::WithoutBraces)
        + QStringLiteral(".zip");
    setPhase(Phase::downloading);
    // m_transfer is reused for each install, so the previous connection must go first; otherwise a
    // second attempt would run finishDownload twice, once with the old release.
    disconnect(&m_transfer, &UpdateTransfer::finished, this, nullptr);
    connect(&m_transfer, &UpdateTransfer::finished, this,
            [this, release](const UpdateTransfer::Outcome &outcome) { finishDownload(outcome, release); });
    // More than the release's size can only be the wrong archive: the transfer stops taking it.
    m_transfer.start({.url = request(true, release.build, archiveTimeoutMs).url(),
                      .size = release.size,
                      .path = m_archive,
                      .open = m_setup.openArchive,
                      .timeoutMs = archiveTimeoutMs});
}

void ExplorerUpdate::finishDownload(const UpdateTransfer::Outcome &outcome, const EngineArchive::Release &release)
{
    // outcome.url is tested here because a completed transfer alone does not show which host it
    // came from.
    if (!outcome.complete || !fromFeedHost(outcome.url)) {
        failInstall(outcome.diskFull ? EngineArchive::Error::diskFull : EngineArchive::Error::download);
        return;
    }
    setPhase(Phase::installing);
    auto *watcher = new QFutureWatcher<EngineArchive::Error>(this);
    // Connected before setFuture(), so that even a very quick installation is noticed.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        const EngineArchive::Error error = watcher->result();
        // The worker has already removed the file. Clearing the name first leaves dropArchive()
        // nothing to do if failInstall() follows.
        m_archive.clear();
        if (error != EngineArchive::Error::none) {
            failInstall(error);
            return;
        }
        m_lastInstallError = EngineArchive::Error::none;
        m_offered.reset();
        setPhase(Phase::pendingRestart);
    });
    // The lambda captures copies and never this, since the worker may still be running when the
    // updater is destroyed.
    watcher->setFuture(QtConcurrent::run(
        [archive = m_archive, release, enginesDir = m_setup.enginesDir, key = m_setup.publicKey] {
            const EngineArchive::Error error = EngineArchive::install(archive, release, enginesDir, key);
            QFile::remove(archive);
            return error;
        }));
}

// The common end of failed downloads and failed installations. The exact error is stored before
// the phase changes, so listeners can read it; the visible text tells only a full disk from the
// rest.
void ExplorerUpdate::failInstall(EngineArchive::Error error)
{
    m_lastInstallError = error;
    dropArchive();
    m_offered.reset();
    setPhase(Phase::failed, error == EngineArchive::Error::diskFull ? UpdateTransfer::diskFullKey() : kInstallFailed);
}

void ExplorerUpdate::dropArchive()
{
    if (m_archive.isEmpty())
        return;
    // The task owns a copy of the path, so clearing m_archive right after does not affect it.
    QThreadPool::globalInstance()->start([archive = m_archive] { QFile::remove(archive); });
    m_archive.clear();
}

#include "moc_ExplorerUpdate.cpp"
