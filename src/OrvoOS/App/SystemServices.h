#pragma once

#include "Core/Qml/EngineServices.h"
#include "Model/Weather/WeatherModel.h"
#include "Platform/Audio/AudioOutput.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class AppLifecycle;
class BatteryMonitor;
class BrowserServices;
class ChromiumRuntime;
class ClipboardHistory;
class Clock;
class ConfirmCenter;
class ContextMenuCenter;
class DesktopFolder;
class DockState;
class EditCommands;
class FileOperations;
class FilesModel;
class FilesViewState;
class HostFileSystem;
class FolderPickerCenter;
class GeneralPasteboard;
class HostPressure;
class Localization;
class LocationSource;
class NetworkMonitor;
class NoWindowDragAreas;
class PanelCenter;
class NetworkReachability;
class PowerSource;
class SearchResultsModel;
class QJSEngine;
class QQmlEngine;
class SoundFX;
class SystemState;
class TagStore;
class TextEditModel;
class UserDefaults;
class WifiBackend;
class WifiManager;
class WorkScheduler;

// The composition root. Made once at start-up (the program, the tour) or by a test that needs the
// whole system, it constructs every long-lived service in dependency order, hands each the
// references it needs, and connects the effects that cross services: quit handlers, sounds, the
// picker window's close, power actions. It publishes its services to the engines it is attached
// to, where QML and the objects QML creates reach them by type. Nothing else looks a service up.
class SystemServices : public QObject
{
    Q_OBJECT

public:
    // What the root takes from the host. An empty member stands for the host's own: the system
    // clock, the standard defaults file, the host's power source, network, pressure, audio
    // device, clipboard and position, NetworkManager on the system bus for Wi-Fi. The caller keeps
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

    Clock &clock() const { return *m_clock; }
    UserDefaults &defaults() const { return *m_defaults; }
    Localization &localization() const { return *m_localization; }
    WorkScheduler &scheduler() const { return *m_scheduler; }
    BatteryMonitor &battery() const { return *m_battery; }
    NetworkMonitor &network() const { return *m_network; }
    WifiManager &wifi() const { return *m_wifi; }
    SoundFX &sounds() const { return *m_sounds; }
    ConfirmCenter &confirm() const { return *m_confirm; }
    PanelCenter &panels() const { return *m_panels; }
    SystemState &system() const { return *m_system; }
    FolderPickerCenter &folderPicker() const { return *m_folderPicker; }
    TagStore &tags() const { return *m_tags; }
    FilesModel &files() const { return *m_files; }
    FileOperations &fileOperations() const { return *m_fileOperations; }
    FilesViewState &filesView() const { return *m_filesView; }
    DesktopFolder &desktop() const { return *m_desktop; }
    ClipboardHistory &clipboard() const { return *m_clipboard; }
    WeatherModel &weather() const { return *m_weather; }
    EditCommands &edit() const { return *m_edit; }
    TextEditModel &textEdit() const { return *m_textEdit; }
    ContextMenuCenter &menus() const { return *m_menus; }
    NoWindowDragAreas &noWindowDragAreas() const { return *m_noWindowDragAreas; }
    DockState &dock() const { return *m_dock; }
    // The rows of the Search panel for its query.
    SearchResultsModel &search() const { return *m_search; }
    AppLifecycle &lifecycle() const { return *m_lifecycle; }

    // Makes the browser's services over the runtime, which outlives the root, and wires them in.
    // Once; the program and the tour do it, tests that need no browser do not.
    void startBrowser(ChromiumRuntime &runtime);
    // Null until the browser started.
    BrowserServices *browser() const { return m_browser.get(); }

private:
    void connectServices();

    EngineServices m_engineServices;
    // Declared in construction order: members are destroyed in reverse, so every service goes
    // before what it was handed.
    std::unique_ptr<Clock> m_ownClock;
    Clock *m_clock;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<Localization> m_localization;
    const Localization *m_previousLocalization;
    std::unique_ptr<HostPressure> m_ownPressure;
    std::unique_ptr<WorkScheduler> m_scheduler;
    std::unique_ptr<PowerSource> m_ownPower;
    std::unique_ptr<BatteryMonitor> m_battery;
    std::unique_ptr<NetworkReachability> m_ownNetwork;
    std::unique_ptr<NetworkMonitor> m_network;
    std::unique_ptr<WifiBackend> m_ownWifi;
    std::unique_ptr<WifiManager> m_wifi;
    std::unique_ptr<SoundFX> m_sounds;
    std::unique_ptr<ConfirmCenter> m_confirm;
    std::unique_ptr<PanelCenter> m_panels;
    // Before the system: the browser windows the window table owns use the browser's services.
    std::unique_ptr<BrowserServices> m_browser;
    std::unique_ptr<SystemState> m_system;
    std::unique_ptr<FolderPickerCenter> m_folderPicker;
    std::unique_ptr<TagStore> m_tags;
    std::unique_ptr<HostFileSystem> m_disk;
    std::unique_ptr<FileOperations> m_fileOperations;
    std::unique_ptr<FilesViewState> m_filesView;
    std::unique_ptr<FilesModel> m_files;
    std::unique_ptr<DesktopFolder> m_desktop;
    std::unique_ptr<GeneralPasteboard> m_ownPasteboard;
    std::unique_ptr<ClipboardHistory> m_clipboard;
    std::unique_ptr<LocationSource> m_ownLocation;
    std::unique_ptr<WeatherModel> m_weather;
    std::unique_ptr<EditCommands> m_edit;
    std::unique_ptr<TextEditModel> m_textEdit;
    std::unique_ptr<ContextMenuCenter> m_menus;
    std::unique_ptr<NoWindowDragAreas> m_noWindowDragAreas;
    std::unique_ptr<DockState> m_dock;
    std::unique_ptr<SearchResultsModel> m_search;
    std::unique_ptr<AppLifecycle> m_lifecycle;
};
