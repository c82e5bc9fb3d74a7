#pragma once

#include "CChromium/ExplorerUpdate.h"
#include "Model/Browser/BrowserContext.h"
#include "Model/Browser/ChromiumEngine.h"

#include <QObject>

#include <memory>

class BrowserEngines;
class BrowserHistory;
class BrowserPrefs;
class BrowserWindows;
class ChromiumDownloads;
class ChromiumRuntime;
class Clock;
class DownloadsManager;
class HostFileSystem;
class ExplorerModel;
class PrivateSessions;
class TouchIcons;
class UserDefaults;

Q_MOC_INCLUDE("Model/Browser/BrowserEngines.h")
Q_MOC_INCLUDE("Model/Browser/BrowserHistory.h")
Q_MOC_INCLUDE("Model/Browser/BrowserPrefs.h")
Q_MOC_INCLUDE("Model/Browser/DownloadsManager.h")
Q_MOC_INCLUDE("Model/Browser/ExplorerModel.h")

// The browser's services, made once by the composition root in dependency order: preferences,
// history, downloads (the engine's download delegate among them), the page-item registry, the
// private-session count, the main Explorer window's model, the models of the further windows and
// the engine updater. QML reaches
// them through the singleton Browser.
class BrowserServices : public QObject
{
    Q_OBJECT
    Q_PROPERTY(BrowserPrefs *prefs READ prefsObject CONSTANT)
    Q_PROPERTY(BrowserHistory *history READ historyObject CONSTANT)
    Q_PROPERTY(DownloadsManager *downloads READ downloadsObject CONSTANT)
    Q_PROPERTY(BrowserEngines *engines READ enginesObject CONSTANT)
    Q_PROPERTY(ExplorerModel *mainModel READ mainModel CONSTANT)
    Q_PROPERTY(ExplorerUpdate *update READ updateObject CONSTANT)
    // Whether an engine installation loaded; without one every page load fails.
    Q_PROPERTY(bool engineAvailable READ engineAvailable CONSTANT)
    Q_PROPERTY(int engineBuild READ engineBuild CONSTANT)
    Q_PROPERTY(QString engineVersion READ engineVersion CONSTANT)
    // The Frameworks folder of the engine installation that runs; empty when none does.
    Q_PROPERTY(QString engineFrameworks READ engineFrameworks CONSTANT)

public:
    struct Setup
    {
        UserDefaults &defaults;
        Clock &clock;
        // Where downloads are written; it outlives the services.
        HostFileSystem &disk;
        // Null in tests that need no engine at all.
        ChromiumRuntime *runtime = nullptr;
        QString historyPath;
        // The engine's paced preview queue and the system's context menu.
        std::function<void(std::function<void()>)> schedulePreview;
        decltype(ChromiumEngine::Host::showMenu) showMenu;
        ExplorerUpdate::Setup update;
        // The private disk's root, and its Downloads folder, where downloads land by default; tests
        // that download nothing leave them empty.
        QString privateDisk = {};
        QString downloadsFolder = {};
    };

    explicit BrowserServices(const Setup &setup, QObject *parent = nullptr);
    ~BrowserServices() override;

    BrowserPrefs &prefs() const { return *m_prefs; }
    BrowserHistory &history() const { return *m_history; }
    DownloadsManager &downloads() const { return *m_downloads; }
    BrowserEngines &engines() const { return *m_engines; }
    PrivateSessions &sessions() const { return *m_sessions; }
    TouchIcons &touchIcons() const { return *m_touchIcons; }
    BrowserContext &context() { return m_context; }
    ExplorerModel *mainModel() const { return m_mainModel; }
    // The further windows' models, for the composition root to register with the window table.
    BrowserWindows &windows() const { return *m_windows; }
    ExplorerUpdate &update() const { return *m_update; }
    ChromiumRuntime *runtime() const { return m_runtime; }

    // A model for a new browser window; the browser's windows take it.
    Q_INVOKABLE ExplorerModel *newWindowModel(bool isPrivate);
    // Starts the engine when needed and moves the normal profile to a fresh one; websiteDataCleared
    // tells whether the old data is gone.
    Q_INVOKABLE void clearWebsiteData();
    // Quitting Explorer: every window's pages close, the history is cleared when asked and
    // written, and the downloads still running are cancelled.
    void quitExplorer(const QList<ExplorerModel *> &otherWindows);
    // The last moment before the process ends.
    void willTerminate();

    bool engineAvailable() const;
    int engineBuild() const;
    QString engineVersion() const;
    QString engineFrameworks() const;

    BrowserPrefs *prefsObject() const { return m_prefs.get(); }
    BrowserHistory *historyObject() const { return m_history.get(); }
    DownloadsManager *downloadsObject() const { return m_downloads.get(); }
    BrowserEngines *enginesObject() const { return m_engines.get(); }
    ExplorerUpdate *updateObject() const { return m_update.get(); }

Q_SIGNALS:
    void websiteDataCleared(bool cleared);

private:
    std::unique_ptr<BrowserEngine> makeEngine(std::optional<QUuid> session);

    ChromiumRuntime *m_runtime;
    std::unique_ptr<BrowserPrefs> m_prefs;
    std::unique_ptr<BrowserHistory> m_history;
    std::unique_ptr<DownloadsManager> m_downloads;
    std::unique_ptr<ChromiumDownloads> m_chromiumDownloads;
    std::unique_ptr<BrowserEngines> m_engines;
    std::unique_ptr<TouchIcons> m_touchIcons;
    std::unique_ptr<PrivateSessions> m_sessions;
    ChromiumEngine::Host m_engineHost;
    BrowserContext m_context;
    ExplorerModel *m_mainModel = nullptr;
    std::unique_ptr<BrowserWindows> m_windows;
    std::unique_ptr<ExplorerUpdate> m_update;
};
