#pragma once

#include "App/DesktopServices.h"
#include "Model/Areas/AccountServices.h"
#include "Model/Areas/BaseServices.h"
#include "Model/Areas/FilesServices.h"
#include "Model/Areas/MusicServices.h"
#include "Model/Areas/SystemPanelServices.h"
#include "Model/Areas/SettingsServices.h"
#include "Model/Areas/TextEditServices.h"
#include "Model/Areas/UpdateServices.h"
#include "Core/Qml/EngineServices.h"
#include "Model/Weather/WeatherModel.h"
#include "Platform/Audio/AudioOutput.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class AppStore;
class ArtworkTint;
class BrowserServices;
class CalderwickID;
class CloudSync;
class ChromiumRuntime;
class Clock;
class CommandMenuRegistry;
class GeneralPasteboard;
class HostFileSystem;
class HostPressure;
class LocationSource;
class NetworkReachability;
class PowerSource;
class QJSEngine;
class QQmlEngine;
class SessionStore;
class StorageMeasure;
class WifiBackend;

// The composition root. Made once at start-up (the program, the tour) or by a test that needs the
// whole system, it makes the host's parts the caller did not give, then the areas in dependency
// order (base, system panels, desktop and windows, Files, the Text Editor, music, and the browser once
// started), each of which makes its own services, and connects the effects that cross areas: quit
// handlers, sounds, the picker window's close, power actions. The QML singletons of the engines it
// is attached to find its services there by type. Nothing else looks a service up.
class SystemServices : public QObject
{
    Q_OBJECT

public:
    // What the root takes from the host. An empty member stands for the host's own: the system
    // clock, the standard defaults file, the host's power source, network, pressure, audio
    // device, clipboard, position and disk, NetworkManager on the system bus for Wi-Fi. The caller keeps
    // ownership of what it gives, and it outlives the root.
    struct Host
    {
        Clock *clock = nullptr;
        QString defaultsPath;
        PowerSource *power = nullptr;
        NetworkReachability *network = nullptr;
        HostPressure *pressure = nullptr;
        AudioOutput::Factory audio;
        GeneralPasteboard *pasteboard = nullptr;
        LocationSource *location = nullptr;
        // The forecast service and the IP lookup the weather asks; none for the public forecast
        // service and the account service's lookup.
        std::optional<WeatherEndpoints> weather;

        WifiBackend *wifi = nullptr;
        // The disk every area that touches files is handed; it outlives the work a file panel
        // leaves behind too.
        HostFileSystem *disk = nullptr;
        // Where the account session is kept (the keyring, else a private file) and the account
        // API's base (the build's), on which the account, the engine's update feed and the
        // weather's IP lookup build their requests.
        SessionStore *sessionStore = nullptr;
        QUrl accountApi;
        // The software update's places, key and relaunch command; none for this program's own.
        // Closing the windows, quitting and revealing a folder are always the root's.
        std::optional<SoftwareUpdate::Setup> update;
    };

    // Over the host's own parts.
    SystemServices();
    explicit SystemServices(const Host &host, QObject *parent = nullptr);
    ~SystemServices() override;

    // From now on the engine's services are this root's, and its kit's appearance follows the
    // preferences. The root outlives the engine.
    void attach(QQmlEngine &engine);
    // What the engines the root is attached to reach by type.
    EngineServices &engineServices() { return m_engineServices; }
    // The root attached to the engine; null when none is.
    static SystemServices *of(const QJSEngine *engine);

    Clock &clock() const { return m_base->clock(); }
    UserDefaults &defaults() const { return m_base->defaults(); }
    Localization &localization() const { return m_base->localization(); }
    WorkScheduler &scheduler() const { return m_base->scheduler(); }
    AppLifecycle &lifecycle() const { return m_base->lifecycle(); }
    BatteryMonitor &battery() const { return m_systemPanels->battery(); }
    NetworkMonitor &network() const { return m_systemPanels->network(); }
    WifiManager &wifi() const { return m_systemPanels->wifi(); }
    SoundFX &sounds() const { return m_systemPanels->sounds(); }
    ClipboardHistory &clipboard() const { return m_systemPanels->clipboard(); }
    WeatherModel &weather() const { return m_systemPanels->weather(); }
    // The rows of the Search panel for its query.
    SearchResultsModel &search() const { return m_systemPanels->search(); }
    ConfirmCenter &confirm() const { return m_desktopArea->confirm(); }
    PanelCenter &panels() const { return m_desktopArea->panels(); }
    SystemState &system() const { return m_desktopArea->system(); }
    ContextMenuCenter &menus() const { return m_desktopArea->menus(); }
    NoWindowDragAreas &noWindowDragAreas() const { return m_desktopArea->noWindowDragAreas(); }
    DockState &dock() const { return m_desktopArea->dock(); }
    FolderPickerCenter &folderPicker() const { return m_filesArea->folderPicker(); }
    TagStore &tags() const { return m_filesArea->tags(); }
    FilesModel &files() const { return m_filesArea->files(); }
    FileOperations &fileOperations() const { return m_filesArea->fileOperations(); }
    FilesViewState &filesView() const { return m_filesArea->filesView(); }
    DesktopFolder &desktop() const { return m_filesArea->desktop(); }
    EditCommands &edit() const { return m_filesArea->edit(); }
    TextEditModel &textEdit() const { return m_textEditArea->textEdit(); }
    MusicServices &music() const { return *m_musicArea; }
    StorageMeasure &storage() const { return m_settingsArea->storage(); }
    CalderwickID &account() const { return m_accountArea->account(); }
    CloudSync &sync() const { return m_accountArea->sync(); }
    SoftwareUpdate &softwareUpdate() const { return m_updateArea->update(); }
    UpdateAlert &updateAlert() const { return m_updateArea->alert(); }
    UpdateProgressPanel &updateProgress() const { return m_updateArea->panel(); }
    // The tints of the covers shown beside level bars.
    ArtworkTint &artworkTint() const { return *m_artworkTint; }
    AppStore &store() const { return *m_store; }
    // The apps' own titles in the menu bar.
    CommandMenuRegistry &commandMenus() const { return *m_commandMenus; }

    // Makes the browser's services over the runtime, which outlives the root, and wires them in.
    // Once; the program and the tour do it, tests that need no browser do not.
    void startBrowser(ChromiumRuntime &runtime);
    // Null until the browser started.
    BrowserServices *browser() const { return m_browser.get(); }

private:
    void connectServices();
    void connectMusic();

    EngineServices m_engineServices;
    // Declared in construction order: members are destroyed in reverse, so every area goes
    // before what it was handed. The base, and with it the string table L() reads, comes before
    // every host part that could make a text.
    std::unique_ptr<Clock> m_ownClock;
    std::unique_ptr<HostPressure> m_ownPressure;
    // The host's disk, which every area that touches files is handed; it outlives them all, and
    // work left behind by a file panel shares it.
    std::shared_ptr<HostFileSystem> m_disk;
    QUrl m_accountApi;
    std::unique_ptr<BaseServices> m_base;
    std::unique_ptr<PowerSource> m_ownPower;
    std::unique_ptr<NetworkReachability> m_ownNetwork;
    std::unique_ptr<WifiBackend> m_ownWifi;
    std::unique_ptr<GeneralPasteboard> m_ownPasteboard;
    GeneralPasteboard *m_pasteboard = nullptr;
    std::unique_ptr<LocationSource> m_ownLocation;
    std::unique_ptr<SystemPanelServices> m_systemPanels;
    // Before the system: the browser windows the window table owns use the browser's services.
    std::unique_ptr<BrowserServices> m_browser;
    std::unique_ptr<DesktopServices> m_desktopArea;
    std::unique_ptr<FilesServices> m_filesArea;
    std::unique_ptr<TextEditServices> m_textEditArea;
    std::unique_ptr<MusicServices> m_musicArea;
    std::unique_ptr<SettingsServices> m_settingsArea;
    std::unique_ptr<SessionStore> m_ownSessionStore;
    std::unique_ptr<AccountServices> m_accountArea;
    std::unique_ptr<UpdateServices> m_updateArea;
    std::unique_ptr<ArtworkTint> m_artworkTint;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<CommandMenuRegistry> m_commandMenus;
};
