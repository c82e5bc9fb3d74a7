#include "ChromiumRuntime.h"

#include "ChromiumPage.h"
#include "DownloadView.h"
#include "ProgramResourceGuard.h"
#include "ProfileFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWebEngineProfile>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>
#include <QUuid>
#include <QWebEngineDownloadRequest>
#include <QtConcurrent/QtConcurrentRun>

#include <unistd.h>

namespace Webdeck {

namespace {

// The library's own: it does not link the program's core, whose list names the other areas.
Q_LOGGING_CATEGORY(lcEngine, "orvo.engine", QtWarningMsg)

const QString kCurrentProfile = QStringLiteral("CurrentProfile");
// How long a download whose connection failed may go without a byte before it fails: the engine
// resumes some by itself, and a resumption that gets nowhere would otherwise run for ever.
constexpr int kStalledDownloadMs = 20000;

// Qt 6.4's web engine module warns of three of its own types as its first import registers them,
// which tells whoever runs the program nothing: those lines are dropped while the module loads.
QtMessageHandler g_beforeImport = nullptr;

void withoutModuleWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const bool moduleWarning = type == QtWarningMsg && message.startsWith(QLatin1String("QWebEngine"))
        && message.endsWith(QLatin1String(" is neither a QObject, nor default- and copy-constructible."
                                          " You should not use it as a QML type."));
    if (!moduleWarning)
        g_beforeImport(type, context, message);
}

} // namespace

ChromiumRuntime::ChromiumRuntime(const QString &frameworks) : m_frameworks(frameworks) {}

ChromiumRuntime::~ChromiumRuntime() = default;

QByteArray ChromiumRuntime::chromiumFlags(const QString &languages)
{
    QByteArrayList flags;
    const bool softwareGL = qEnvironmentVariableIntValue("LIBGL_ALWAYS_SOFTWARE") == 1
        || qEnvironmentVariable("QT_QUICK_BACKEND") == QLatin1String("software");
    if (softwareGL)
        flags << "--disable-gpu";
    const QString locale = languages.section(QLatin1Char(','), 0, 0).trimmed();
    // Only a plain language tag goes on the engine's command line.
    static const QRegularExpression tag(QStringLiteral("^[A-Za-z]{2,8}(-[A-Za-z0-9]{1,8})*$"));
    if (tag.match(locale).hasMatch())
        flags << "--lang=" + locale.toLatin1();
    // The engine's own log writes an error line for every page that fails as pages do (a refused
    // certificate, a dropped connection), which the page itself already shows: only its fatal
    // ends reach the terminal.
    flags << "--log-level=3";
    return flags.join(' ');
}

QString ChromiumRuntime::activeProfilePath() const
{
    return m_root + QLatin1Char('/') + kCurrentProfile;
}

QString ChromiumRuntime::makeProfile()
{
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QSaveFile file(activeProfilePath());
    // Unbuffered, so a write the disk refuses fails here and not unseen in the commit.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(name.toUtf8()) != name.toUtf8().size()
        || !file.commit())
        return QString();
    return name;
}

void ChromiumRuntime::sweepProfiles(const QString &active, bool activeWasRead)
{
    const QStringList entries = QDir(m_root).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        const QString path = m_root + QLatin1Char('/') + entry;
        switch (ProfileFolders::fateOf(entry, active, activeWasRead)) {
        case ProfileFolders::Fate::remove:
            removeFolderLater(path, {});
            break;
        case ProfileFolders::Fate::setAside:
            QDir().rename(path, m_root + QLatin1Char('/') + ProfileFolders::keptPrefix + entry);
            break;
        case ProfileFolders::Fate::stay:
            break;
        }
    }
}

void ChromiumRuntime::prepareEngineProcess() const
{
    // Nothing from outside may open a debugging port or pass switches to the engine; the start
    // sets the engine's switches itself.
    qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
    // The helper process comes with the installation when it carries one, else it is Qt's own.
    const QString helper = m_frameworks + QStringLiteral("/QtWebEngineProcess");
    if (QFileInfo(helper).isExecutable())
        qputenv("QTWEBENGINEPROCESS_PATH", QFile::encodeName(helper));
    else
        qunsetenv("QTWEBENGINEPROCESS_PATH");
    // Chromium refuses its sandbox to the superuser, and ends the whole process rather than start
    // without it unless told to.
    if (::geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qCInfo(lcEngine, "Running as root: the web engine starts without its sandbox.");
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", chromiumFlags(m_languages));
    // Qt WebEngine reports its start (its graphics set-up, a sandbox left off) as notes, which
    // are for whoever debugs it; its warnings still show. QT_LOGGING_RULES turns them back on.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false\ndefault.info=false"));
}

bool ChromiumRuntime::startWithProfileRoot(const QString &profileRoot, const QString &languages)
{
    if (m_started)
        return true;
    m_root = profileRoot;
    m_languages = languages;
    if (!QDir().mkpath(m_root))
        return false;

    QString active;
    QFile current(activeProfilePath());
    if (current.open(QIODevice::ReadOnly))
        active = QString::fromUtf8(current.read(64));
    // A name that does not read back tells nothing of which profile was in use: a new one starts,
    // and the ones there are kept.
    const bool known = ProfileFolders::isProfileName(active);
    if (!known)
        active = makeProfile();
    if (active.isEmpty())
        return false;
    sweepProfiles(active, known);

    prepareEngineProcess();
    m_qml = new QQmlEngine(this);
    g_beforeImport = qInstallMessageHandler(withoutModuleWarnings);
    m_viewComponent = new QQmlComponent(m_qml, QUrl(QStringLiteral("qrc:/Webdeck/PageView.qml")), this);
    m_profileComponent = new QQmlComponent(m_qml, QUrl(QStringLiteral("qrc:/Webdeck/Profile.qml")), this);
    qInstallMessageHandler(g_beforeImport);
    if (!m_viewComponent->isReady() || !m_profileComponent->isReady())
        return false;
    m_normalFolder = active;
    m_normal = makeProfileObject(active, false);
    if (!m_normal)
        return false;
    m_started = true;
    m_ready = true;
    const auto pages = m_pages;
    for (const QPointer<ChromiumPage> &page : pages) {
        if (page)
            page->createIfReady();
    }
    return true;
}

QObject *ChromiumRuntime::makeProfileObject(const QString &folder, bool offTheRecord)
{
    QVariantMap properties{{QStringLiteral("runtime"), QVariant::fromValue<QObject *>(this)},
                           {QStringLiteral("httpAcceptLanguage"), m_languages}};
    if (offTheRecord) {
        properties.insert(QStringLiteral("offTheRecord"), true);
    } else {
        const QString path = m_root + QLatin1Char('/') + folder;
        properties.insert(QStringLiteral("storageName"), folder);
        properties.insert(QStringLiteral("offTheRecord"), false);
        properties.insert(QStringLiteral("persistentStoragePath"), path);
        properties.insert(QStringLiteral("cachePath"), path + QStringLiteral("/Cache"));
        // A site's session cookies outlast the program, as its other cookies do.
        properties.insert(QStringLiteral("persistentCookiesPolicy"), int(QQuickWebEngineProfile::ForcePersistentCookies));
    }
    QObject *profile = m_profileComponent->createWithInitialProperties(properties);
    if (profile) {
        profile->setParent(this);
        QQmlEngine::setObjectOwnership(profile, QQmlEngine::CppOwnership);
        guardProgramResources(profile);
    }
    return profile;
}

QObject *ChromiumRuntime::profileForSession(const QString &session)
{
    if (session.isEmpty())
        return m_normal;
    QPointer<QObject> &profile = m_private[session];
    if (!profile)
        profile = makeProfileObject(QString(), true);
    return profile;
}

ORVOChromiumPage *ChromiumRuntime::makePageForPrivateSession(const QString &session)
{
    auto *page = new ChromiumPage(this, session);
    m_pages.append(page);
    return page;
}

ChromiumPage *ChromiumRuntime::pageForView(const QObject *view) const
{
    // Pages without a view of their own are no answer for a view that is gone.
    if (!view)
        return nullptr;
    for (const QPointer<ChromiumPage> &page : m_pages) {
        if (page && page->webView() == view)
            return page;
    }
    return nullptr;
}

ChromiumPage *ChromiumRuntime::pageForInterface(ORVOChromiumPage *wanted) const
{
    for (const QPointer<ChromiumPage> &page : m_pages) {
        if (page && static_cast<ORVOChromiumPage *>(page.data()) == wanted)
            return page;
    }
    return nullptr;
}

QQuickItem *ChromiumRuntime::parkingFor(QQuickWindow *window)
{
    if (!window)
        return nullptr;
    QPointer<QQuickItem> &parking = m_parking[window];
    if (!parking) {
        parking = new QQuickItem;
        parking->setVisible(false);
        parking->setParentItem(window->contentItem());
        // Goes with its window.
        parking->setParent(window->contentItem());
    }
    return parking;
}

void ChromiumRuntime::forgetPage(ChromiumPage *page)
{
    m_pages.removeIf([page](const QPointer<ChromiumPage> &p) { return p.isNull() || p == page; });
}

QQuickItem *ChromiumRuntime::makeView(ChromiumPage *page, QQuickItem *viewport)
{
    if (!m_ready || m_termination)
        return nullptr;
    QObject *profile = profileForSession(page->session());
    if (!profile)
        return nullptr;
    QObject *object = m_viewComponent->createWithInitialProperties(
        {{QStringLiteral("page"), QVariant::fromValue<QObject *>(page)},
         {QStringLiteral("profile"), QVariant::fromValue(profile)},
         {QStringLiteral("parent"), QVariant::fromValue<QObject *>(viewport)}});
    auto *view = qobject_cast<QQuickItem *>(object);
    if (!view) {
        delete object;
        return nullptr;
    }
    // Handed to a pop-up request's script later; it must stay ours, not the script engine's.
    QQmlEngine::setObjectOwnership(view, QQmlEngine::CppOwnership);
    ++m_liveViews;
    ++m_viewsByProfile[profile];
    connect(view, &QObject::destroyed, this, [this, profile] {
        --m_liveViews;
        if (--m_viewsByProfile[profile] <= 0)
            m_viewsByProfile.remove(profile);
        // Not from inside the view's own destruction.
        QMetaObject::invokeMethod(this, &ChromiumRuntime::viewGone, Qt::QueuedConnection);
    });
    return view;
}

void ChromiumRuntime::viewGone()
{
    // A retired profile goes once the last view made in it has gone.
    const auto retiring = std::exchange(m_retiring, {});
    for (const Retiring &entry : retiring) {
        if (entry.profile && m_viewsByProfile.contains(entry.profile.data()))
            m_retiring.append(entry);
        else
            retireProfile(entry.profile, entry.folder, entry.completion);
    }
    finishShutdown();
}

void ChromiumRuntime::retireProfile(QObject *profile, const QString &folder, std::function<void(bool)> completion)
{
    delete profile;
    if (folder.isEmpty()) {
        if (completion)
            completion(true);
        return;
    }
    // The engine goes on writing to a profile it has let go of for a moment: its cache index and
    // network state land after the profile object is gone. Moved aside at once, the bulk of the
    // data goes; then the old place is emptied again until a quiet second finds nothing in it.
    // Data still coming back after that counts as data that stayed.
    const QString path = m_root + QLatin1Char('/') + folder;
    const QString aside = m_root + QLatin1Char('/') + ProfileFolders::removedPrefix + folder;
    const bool moved = QDir().rename(path, aside);
    removeFolderLater(moved ? aside : path, [this, path, completion](bool removed) {
        settleRemoval(path, removed ? settleRounds : 0, completion);
    });
}

void ChromiumRuntime::settleRemoval(const QString &path, int roundsLeft, std::function<void(bool)> completion)
{
    QTimer::singleShot(settleMs, this, [this, path, roundsLeft, completion] {
        QDirIterator files(path, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        const bool quiet = !files.hasNext();
        removeFolderLater(path, [this, path, quiet, roundsLeft, completion](bool removed) {
            if (quiet || roundsLeft <= 1) {
                if (completion)
                    completion(quiet && removed && roundsLeft > 0);
                return;
            }
            settleRemoval(path, roundsLeft - 1, completion);
        });
    });
}

void ChromiumRuntime::removeFolderLater(const QString &path, std::function<void(bool removed)> done)
{
    auto *watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, done] {
        watcher->deleteLater();
        if (done)
            done(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run([path] { return ProfileFolders::remove(path); }));
}

void ChromiumRuntime::endPrivateSession(const QString &session)
{
    if (session.isEmpty())
        return;
    const auto pages = m_pages;
    for (const QPointer<ChromiumPage> &page : pages) {
        if (page && page->session() == session)
            page->close();
    }
    const QPointer<QObject> profile = m_private.take(session);
    if (profile)
        m_retiring.append({profile, QString(), {}});
    // The views just closed go on a later turn; the profile follows them.
    QMetaObject::invokeMethod(this, &ChromiumRuntime::viewGone, Qt::QueuedConnection);
}

void ChromiumRuntime::clearWebsiteData(std::function<void(bool cleared)> completion)
{
    if (!m_ready || m_termination) {
        completion(false);
        return;
    }
    const QString fresh = makeProfile();
    if (fresh.isEmpty()) {
        completion(false);
        return;
    }
    QObject *profile = makeProfileObject(fresh, false);
    if (!profile) {
        completion(false);
        return;
    }
    m_retiring.append({m_normal, m_normalFolder, std::move(completion)});
    m_normal = profile;
    m_normalFolder = fresh;
    const auto pages = m_pages;
    for (const QPointer<ChromiumPage> &page : pages) {
        if (page && page->session().isEmpty())
            page->reloadWithNewProfile();
    }
    QMetaObject::invokeMethod(this, &ChromiumRuntime::viewGone, Qt::QueuedConnection);
}

void ChromiumRuntime::shutdown(std::function<void()> completion)
{
    if (!m_started) {
        completion();
        return;
    }
    m_termination = std::move(completion);
    const auto pages = m_pages;
    for (const QPointer<ChromiumPage> &page : pages) {
        if (page)
            page->close();
    }
    if (m_normal)
        m_retiring.append({m_normal, QString(), {}});
    for (const QPointer<QObject> &profile : std::as_const(m_private)) {
        if (profile)
            m_retiring.append({profile, QString(), {}});
    }
    m_private.clear();
    m_normal = nullptr;
    QMetaObject::invokeMethod(this, &ChromiumRuntime::viewGone, Qt::QueuedConnection);
}

void ChromiumRuntime::finishShutdown()
{
    if (!m_termination || m_liveViews > 0 || !m_retiring.isEmpty())
        return;
    m_started = false;
    m_ready = false;
    std::exchange(m_termination, nullptr)();
}

void ChromiumRuntime::downloadRequested(QObject *object)
{
    auto *download = qobject_cast<QWebEngineDownloadRequest *>(object);
    if (!download)
        return;
    const quint32 id = download->id();
    // The engine comes back for a download it resumes after its connection failed; by then its
    // page may be gone, and the request cannot say so without crashing.
    if (m_downloads.contains(id)) {
        follow(id, download);
        return;
    }
    // A download may begin long after its request, when its page has gone.
    const QPointer<ChromiumPage> page = pageForView(downloadView(download));
    const bool userGesture = page && page->takeUserGesture(download->url());
    const QUrl target = m_downloadDelegate
        ? m_downloadDelegate->chromiumDownload(id, download->suggestedFileName(), page.data(), userGesture)
        : QUrl();
    if (!target.isLocalFile()) {
        download->cancel();
        return;
    }
    const QFileInfo file(target.toLocalFile());
    m_downloads.insert(id, {nullptr, page, file.absolutePath(), file.fileName(), !userGesture, nullptr});
    if (page)
        page->downloadStarted(id);
    follow(id, download);
}

void ChromiumRuntime::follow(quint32 id, QWebEngineDownloadRequest *download)
{
    Transfer &transfer = m_downloads[id];
    if (transfer.request)
        disconnect(transfer.request, nullptr, this, nullptr);
    transfer.request = download;
    download->setDownloadDirectory(transfer.directory);
    download->setDownloadFileName(transfer.fileName);
    connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, this, [this, id] { reportProgress(id); });
    connect(download, &QWebEngineDownloadRequest::stateChanged, this, [this, id] { reportProgress(id); });
    download->accept();
    // Held from the start: nothing more is written until the program says so.
    if (transfer.held)
        download->pause();
}

void ChromiumRuntime::reportProgress(quint32 id)
{
    const auto found = m_downloads.constFind(id);
    if (found == m_downloads.cend() || !found->request)
        return;
    QWebEngineDownloadRequest *download = found->request;
    const auto state = download->state();
    const bool complete = state == QWebEngineDownloadRequest::DownloadCompleted;
    const bool interrupted = state == QWebEngineDownloadRequest::DownloadInterrupted
        || state == QWebEngineDownloadRequest::DownloadCancelled;
    if (complete || interrupted) {
        disconnect(download, nullptr, this, nullptr);
        const QPointer<ChromiumPage> page = found->page;
        delete found->stalled;
        m_downloads.remove(id);
        if (page)
            page->downloadEnded(id);
    } else {
        watchStall(id, download->interruptReason() != QWebEngineDownloadRequest::NoReason);
    }
    ORVOChromiumDownloadState reported = ORVOChromiumDownloadState::running;
    if (complete)
        reported = ORVOChromiumDownloadState::complete;
    else if (interrupted)
        reported = download->interruptReason() == QWebEngineDownloadRequest::FileNoSpace
            ? ORVOChromiumDownloadState::diskFull
            : ORVOChromiumDownloadState::interrupted;
    const bool cancel = m_downloadDelegate
        && m_downloadDelegate->chromiumDownloadProgress(id, download->receivedBytes(), download->totalBytes(),
                                                        reported);
    if (cancel && !complete && !interrupted)
        download->cancel();
}

void ChromiumRuntime::watchStall(quint32 id, bool connectionLost)
{
    Transfer &transfer = m_downloads[id];
    if (!connectionLost) {
        if (transfer.stalled)
            transfer.stalled->stop();
        return;
    }
    if (!transfer.stalled) {
        transfer.stalled = new QTimer(this);
        transfer.stalled->setSingleShot(true);
        transfer.stalled->setInterval(kStalledDownloadMs);
        // Cancelled, it reports its end as interrupted, and the engine removes what it wrote.
        connect(transfer.stalled, &QTimer::timeout, this, [this, id] { cancelDownload(id); });
    }
    transfer.stalled->start();
}

void ChromiumRuntime::resumeDownload(quint32 id)
{
    const auto found = m_downloads.find(id);
    if (found == m_downloads.end())
        return;
    found->held = false;
    if (found->request)
        found->request->resume();
}

void ChromiumRuntime::cancelDownload(quint32 id)
{
    if (QWebEngineDownloadRequest *download = m_downloads.value(id).request)
        download->cancel();
}

} // namespace Webdeck

#include "moc_ChromiumRuntime.cpp"
