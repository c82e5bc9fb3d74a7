/*
 * Builds the browser's long-lived objects, wires them together and takes them down in a fixed
 * order. Later members hold pointers or references to earlier ones, so the member order in the
 * class matters: construction follows it and destruction runs against it, after the windows and
 * the main model have gone. Models obtain engines through the context, whose factory leads to
 * makeEngine and the shared engine host. The runtime is borrowed and may be null, so it is tested
 * before each call.
 */
#include "Model/Browser/BrowserServices.h"

#include "CChromium/ChromiumRuntime.h"
#include "Model/Browser/BrowserEngines.h"
#include "Model/Browser/BrowserHistory.h"
#include "Model/Browser/BrowserPrefs.h"
#include "Model/Browser/BrowserWindows.h"
#include "Model/Browser/ChromiumDownloads.h"
#include "Model/Browser/DownloadsManager.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/Browser/PrivateSessions.h"
#include "Model/Browser/TouchIcons.h"

#include <QJSEngine>

BrowserServices::BrowserServices(const Setup &setup, QObject *parent)
    : QObject(parent)
    , m_runtime(setup.runtime)
    , m_prefs(std::make_unique<BrowserPrefs>(setup.defaults, setup.disk, setup.privateDisk, setup.downloadsFolder))
    , m_history(std::make_unique<BrowserHistory>(setup.historyPath, *m_prefs, setup.clock))
    , m_downloads(std::make_unique<DownloadsManager>(setup.disk,
                                                     [prefs = m_prefs.get()] { return prefs->downloadFolderPath(); }))
    , m_chromiumDownloads(std::make_unique<ChromiumDownloads>(setup.disk, *m_downloads, setup.runtime))
    , m_engines(std::make_unique<BrowserEngines>())
    , m_touchIcons(std::make_unique<TouchIcons>())
    , m_sessions(std::make_unique<PrivateSessions>([runtime = setup.runtime, icons = m_touchIcons.get()](const QUuid &session) {
        icons->endSession(session);
        if (runtime)
            runtime->endPrivateSession(session);
    }))
    , m_context{*m_prefs, *m_history, [this](std::optional<QUuid> session) { return makeEngine(session); }}
    , m_update(std::make_unique<ExplorerUpdate>(setup.update))
{
    // The host is filled before the first model is made, because makeEngine passes it to every
    // engine.
    m_engineHost.runtime = setup.runtime;
    m_engineHost.registry = m_engines.get();
    m_engineHost.sessions = m_sessions.get();
    m_engineHost.blockPopups = [prefs = m_prefs.get()] { return prefs->privacy()->blockPopups(); };
    m_engineHost.schedulePreview = setup.schedulePreview;
    m_engineHost.showMenu = setup.showMenu;
    if (m_runtime)
        m_runtime->setDownloadDelegate(m_chromiumDownloads.get());
    m_mainModel = new ExplorerModel(m_context, nullptr, false, this);
    m_windows = std::make_unique<BrowserWindows>(m_mainModel,
                                                 [this](bool isPrivate) { return newWindowModel(isPrivate); });
}

BrowserServices::~BrowserServices()
{
    // The runtime is not owned here and can live on, so it must let go of the delegate before that
    // is destroyed.
    if (m_runtime)
        m_runtime->setDownloadDelegate(nullptr);
    // Tabs and their engines go before the services they use.
    m_windows.reset();
    // As a child object the model would otherwise be deleted by the QObject base, after the
    // members it uses are gone.
    delete m_mainModel;
}

std::unique_ptr<BrowserEngine> BrowserServices::makeEngine(std::optional<QUuid> session)
{
    return std::make_unique<ChromiumEngine>(m_engineHost, session);
}

// QML may take ownership of a parentless object returned by an invokable method and collect it as
// garbage; setting C++ ownership prevents that.
ExplorerModel *BrowserServices::newWindowModel(bool isPrivate)
{
    ExplorerModel *model = ExplorerModel::newWindow(m_context, isPrivate);
    // The browser's windows own it once its window opens.
    QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    return model;
}

void BrowserServices::clearWebsiteData()
{
    if (!m_runtime) {
        Q_EMIT websiteDataCleared(false);
        return;
    }
    // The answer may come after this object is gone, so the callback holds a guarded pointer and
    // then does nothing.
    m_runtime->clearWebsiteData([self = QPointer<BrowserServices>(this)](bool cleared) {
        if (self)
            Q_EMIT self->websiteDataCleared(cleared);
    });
}

void BrowserServices::quitExplorer(const QList<ExplorerModel *> &otherWindows)
{
    // Pages close before the history is cleared, so a visit recorded while they close is cleared
    // too.
    m_mainModel->shutDownAll();
    for (ExplorerModel *model : otherWindows)
        model->shutDownAll();
    if (m_prefs->privacy()->clearHistoryOnQuit()) {
        m_history->clear();
        m_history->flush();
    }
    for (DownloadItem *item : m_downloads->items()) {
        if (item->state() == DownloadItem::State::downloading)
            m_downloads->cancel(item);
    }
}

void BrowserServices::willTerminate()
{
    // Checks the setting afresh, so clearing does not depend on quitExplorer having run.
    if (m_prefs->privacy()->clearHistoryOnQuit()) {
        m_history->clear();
        m_history->flush();
    }
    m_history->flush();
}

bool BrowserServices::engineAvailable() const
{
    return m_runtime && m_runtime->bridge();
}

int BrowserServices::engineBuild() const
{
    // 0 stands for no running engine; the two getters below return empty text in that case.
    return m_runtime && m_runtime->running() ? m_runtime->running()->build : 0;
}

QString BrowserServices::engineVersion() const
{
    return m_runtime && m_runtime->running() ? m_runtime->running()->version : QString();
}

QString BrowserServices::engineFrameworks() const
{
    return m_runtime && m_runtime->running() ? m_runtime->running()->frameworks : QString();
}

#include "moc_BrowserServices.cpp"
