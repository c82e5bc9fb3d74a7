#include "App/SystemServices.h"

#include "App/BrowserStartup.h"
#include "CChromium/ChromiumRuntime.h"
#include "Core/Assets/ResourceBundle.h"
#include "Core/Build/AccountAPI.h"
#include "Core/Clock/Clock.h"
#include "Core/Localization/Localization.h"
#include "Core/WorkScheduler/HostPressure.h"
#include "Core/WorkScheduler/WorkScheduler.h"
#include "Kit/Appearance/KitAppearance.h"
#include "Kit/Controls/NoWindowDragAreas.h"
#include "Model/Clipboard/ClipboardHistory.h"
#include "Model/Edit/EditCommands.h"
#include "Model/Desktop/DesktopFolder.h"
#include "Model/Browser/BrowserEngines.h"
#include "Model/Browser/BrowserPrefs.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/SearchEngine.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FilesViewState.h"
#include "Platform/HostDisk.h"
#include "Model/Hardware/BatteryMonitor.h"
#include "Model/Hardware/NetworkMonitor.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/Music/SoundFX.h"
#include "Model/Search/SearchResultsModel.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Tags/TagStore.h"
#include "Model/TextEdit/TextEditModel.h"
#include "Model/Wifi/WifiManager.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Model/Windows/PanelCenter.h"
#include "Platform/AppLifecycle.h"
#include "Platform/Clipboard/GeneralPasteboard.h"
#include "Platform/Location/LocationSource.h"
#include "Platform/NetworkReachability.h"
#include "Platform/PowerSource.h"
#include "Platform/UserDefaults.h"
#include "Platform/Wifi/NetworkManagerWifi.h"
#include "Views/Dock/DockState.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QJSEngine>
#include <QQmlEngine>

namespace {

const char kRootProperty[] = "orvoSystemServices";

// The host's part when the caller gave none, kept by owner.
template <typename T, typename Make>
T &givenOr(T *given, std::unique_ptr<T> &owner, Make make)
{
    if (!given)
        owner = make();
    return given ? *given : *owner;
}

// The public forecast service, and the coarse location by IP address of the maker's account API.
WeatherEndpoints hostWeather()
{
    WeatherEndpoints endpoints;
    endpoints.geo = accountAPI().resolved(QUrl(QStringLiteral("geo")));
    return endpoints;
}

} // namespace

SystemServices::SystemServices()
    : SystemServices(Host{})
{
}

SystemServices::SystemServices(const Host &host, QObject *parent)
    : QObject(parent)
{
    m_clock = &givenOr(host.clock, m_ownClock, [] { return std::make_unique<SystemClock>(); });
    m_defaults = std::make_unique<UserDefaults>(
        host.defaultsPath.isEmpty() ? UserDefaults::standardPath() : host.defaultsPath, *m_clock);
    m_localization = std::make_unique<Localization>(ResourceBundle::path());
    // L() and LF() read the installed table, as tr() reads Qt's installed translator; it is the
    // one thing the root makes reachable without being handed over.
    m_previousLocalization = Localization::installed();
    Localization::install(m_localization.get());

    const HostPressure &pressure
        = givenOr(host.pressure, m_ownPressure, [] { return std::make_unique<HostPressureProfiles>(); });
    m_scheduler = std::make_unique<WorkScheduler>(pressure, *m_clock);
    PowerSource &power = givenOr(host.power, m_ownPower, &PowerSource::host);
    m_battery = std::make_unique<BatteryMonitor>(power, *m_clock);
    NetworkReachability &network
        = givenOr(host.network, m_ownNetwork, [] { return std::make_unique<NetworkReachabilityHost>(); });
    m_network = std::make_unique<NetworkMonitor>(network);
    Clock &clock = *m_clock;
    WifiBackend &wifi = givenOr(host.wifi, m_ownWifi, [&clock]() -> std::unique_ptr<WifiBackend> {
        return std::make_unique<NetworkManagerWifi>(QDBusConnection::systemBus(), clock);
    });
    m_wifi = std::make_unique<WifiManager>(wifi, *m_clock);
    m_sounds = std::make_unique<SoundFX>(*m_clock, host.audio);
    m_confirm = std::make_unique<ConfirmCenter>();
    m_panels = std::make_unique<PanelCenter>();

    // The system applies the interface language before anything shows text.
    m_system = std::make_unique<SystemState>(*m_clock, *m_defaults, *m_localization, *m_confirm);
    const Preferences &preferences = m_system->preferences();
    m_folderPicker = std::make_unique<FolderPickerCenter>(m_system->windows(), *m_confirm, *m_defaults,
                                                          [&preferences] { return preferences.formats(); });
    m_tags = std::make_unique<TagStore>(*m_defaults);
    m_disk = std::make_unique<HostDisk>();
    m_fileOperations = std::make_unique<FileOperations>(FileOperations::Services{*m_tags, *m_confirm, *m_disk});
    m_filesView = std::make_unique<FilesViewState>(*m_defaults);
    m_files = std::make_unique<FilesModel>(FilesModel::Lister{},
                                           FilesModel::Services{*m_clock, *m_fileOperations, *m_filesView});
    m_desktop = std::make_unique<DesktopFolder>(*m_files, *m_defaults, *m_clock);
    GeneralPasteboard &pasteboard
        = givenOr(host.pasteboard, m_ownPasteboard, [] { return std::make_unique<HostPasteboard>(); });
    m_clipboard = std::make_unique<ClipboardHistory>(pasteboard, *m_clock);
    m_clipboard->setTimeText([&preferences](const QDateTime &date) { return preferences.formats().time(date, false); });
    LocationSource &location
        = givenOr(host.location, m_ownLocation, [] { return std::make_unique<HostLocationSource>(); });
    m_weather = std::make_unique<WeatherModel>(location, *m_clock, host.weather.value_or(hostWeather()));
    m_edit = std::make_unique<EditCommands>(m_system->windows(), *m_files, *m_desktop);
    m_textEdit = std::make_unique<TextEditModel>();
    m_menus = std::make_unique<ContextMenuCenter>();
    m_noWindowDragAreas = std::make_unique<NoWindowDragAreas>();
    m_dock = std::make_unique<DockState>();
    m_search = std::make_unique<SearchResultsModel>();
    m_lifecycle = std::make_unique<AppLifecycle>(*m_clock, *m_defaults);

    connectServices();
}

SystemServices::~SystemServices()
{
    if (Localization::installed() == m_localization.get())
        Localization::install(m_previousLocalization);
}

void SystemServices::connectServices()
{
    WindowTable &windows = m_system->windows();

    // Each app's clean-up when it is quit, at power-off and when the program ends.
    FilesModel &files = *m_files;
    FileOperations &operations = *m_fileOperations;
    windows.setQuitHandler(AppID::files, [&files] {
        files.stopWatching();
        return true;
    });
    // Opened again, Files shows its folder as it is now, which watches it again.
    connect(&windows, &WindowTable::runningAppsChanged, &files,
            [&windows, &files, running = windows.runningApps().contains(AppID::files)]() mutable {
                const bool now = windows.runningApps().contains(AppID::files);
                if (now && !running)
                    files.load();
                running = now;
            });
    // A document that cannot be written keeps the editor, and the system, from going away.
    TextEditModel &textEdit = *m_textEdit;
    Overlays &overlays = m_system->overlays();
    windows.setQuitHandler(AppID::textEdit, [&textEdit, &overlays] {
        if (textEdit.saveAll())
            return true;
        overlays.notify(Banner{QUuid::createUuid(), AppID::textEdit, L(QStringLiteral("Documents Not Saved")),
                               L(QStringLiteral("A document couldn't be saved, so nothing was closed.")), std::nullopt},
                        false);
        return false;
    });
    // Every way the host program ends passes here, so no edit is lost to a quit.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            [&windows] { windows.runQuitHandlers(); });

    AppLifecycle &lifecycle = *m_lifecycle;
    m_system->setPowerActions([&lifecycle] { lifecycle.relaunch(); }, [&lifecycle] { lifecycle.requestQuit(); });

    // A close of the file panel's window goes through its centre, and it ends with everything.
    FolderPickerCenter &picker = *m_folderPicker;
    windows.setCloseGuard([&picker](const WindowKey &key) { return picker.closePicker(key); });
    connect(&windows, &WindowTable::closingEverything, &picker, [&picker] { picker.finish(); });

    SoundFX &sounds = *m_sounds;
    m_system->overlays().setAlertPlayer([&sounds](const QString &file, double volume, double maxSeconds) {
        sounds.play(file, volume, maxSeconds);
    });
    connect(&operations, &FileOperations::soundRequested, &sounds,
            [&sounds](const QString &file, double volume) { sounds.play(file, volume); });
    connect(&operations, &FileOperations::appOpenRequested, &windows, [&windows](AppID app) { windows.open(app); });
    connect(&operations, &FileOperations::textDocumentOpenRequested, m_textEdit.get(),
            [&textEdit](const QUrl &url) { textEdit.openFile(url.toLocalFile()); });
    connect(m_desktop.get(), &DesktopFolder::appOpenRequested, &windows, [&windows](AppID app) { windows.open(app); });

    const Preferences &preferences = m_system->preferences();
    m_battery->setOnStartCharging(
        [&sounds, &preferences] { sounds.play(QStringLiteral("charging.m4a"), preferences.volume()); });

    // What a chosen Search row asks for. No music library exists yet, so no song row is offered.
    PageRequests &pages = m_system->pages();
    connect(m_search.get(), &SearchResultsModel::copyRequested, this, [](const QString &text) {
        QGuiApplication::clipboard()->setText(text);
    });
    connect(m_search.get(), &SearchResultsModel::appRequested, &windows, [&windows](const QString &app) {
        windows.open(app);
    });
    connect(m_search.get(), &SearchResultsModel::settingsPageRequested, &windows, [&windows, &pages](const QString &raw) {
        if (const std::optional<SettingsPage> page = Pages::settingsPage(raw))
            pages.setSettingsPage(*page);
        windows.open(AppID::settings);
    });
    connect(m_search.get(), &SearchResultsModel::addressRequested, &windows, [&windows, &pages](const QUrl &address) {
        pages.setExplorerRequest(address);
        windows.open(AppID::explorer);
    });

    // Quitting waits for changes to files still under way, so none is cut short.
    TagStore &tags = *m_tags;
    lifecycle.setPendingWork([&operations, &tags] { return operations.pendingOperations() + tags.pendingItemEdits(); });

    // A preference write that fails keeps its changes and is retried; the user hears of it once.
    connect(m_defaults.get(), &UserDefaults::saveFailed, &overlays, [&overlays](const QString &reason) {
        overlays.notify(Banner{QUuid::createUuid(), AppID::settings, L(QStringLiteral("Settings Not Saved")),
                               LF(QStringLiteral("%@. Your changes are kept and saving is retried."), {reason}),
                               std::nullopt},
                        false);
    });
}

void SystemServices::startBrowser(ChromiumRuntime &runtime)
{
    if (m_browser)
        return;
    m_browser = makeBrowser(runtime, *this);
    m_edit->setEngines(&m_browser->engines());
    connectBrowser(*m_browser, runtime, *this);

    // Search's web row goes to the normal windows' engine, and follows a change of it.
    const BrowserPrefs &prefs = m_browser->prefs();
    SearchResultsModel &search = *m_search;
    auto useEngine = [&prefs, &search] {
        const SearchEngine engine = prefs.searchEngine();
        search.setWebSearch([engine](const QString &text) -> std::optional<WebSearchTarget> {
            const std::optional<QUrl> url = SearchEngines::url(engine, text);
            if (!url)
                return std::nullopt;
            return WebSearchTarget{*url, SearchEngines::title(engine)};
        });
    };
    useEngine();
    connect(&prefs, &BrowserPrefs::searchEngineChanged, m_search.get(), useEngine);
}

void SystemServices::attach(QQmlEngine &engine)
{
    engine.setProperty(kRootProperty, QVariant::fromValue(static_cast<QObject *>(this)));
    KitAppearance *appearance = &KitAppearance::of(engine);
    const Preferences *preferences = &m_system->preferences();
    const auto follow = [appearance, preferences] {
        appearance->setDark(preferences->isDark());
        appearance->setReduceTransparency(preferences->reduceTransparency());
        appearance->setReduceMotion(preferences->reduceMotion());
    };
    follow();
    connect(preferences, &Preferences::isDarkChanged, appearance, follow);
    connect(preferences, &Preferences::reduceTransparencyChanged, appearance, follow);
    connect(preferences, &Preferences::reduceMotionChanged, appearance, follow);
}

SystemServices *SystemServices::of(const QJSEngine *engine)
{
    return engine ? qobject_cast<SystemServices *>(engine->property(kRootProperty).value<QObject *>()) : nullptr;
}

#include "moc_SystemServices.cpp"
