#include "App/SystemServices.h"

#include "App/BrowserStartup.h"
#include "App/CommandMenuSetup.h"
#include "Apps/TextEdit/Menus/TextEditMenus.h"
#include "CChromium/ChromiumRuntime.h"
#include "Core/Build/AccountAPI.h"
#include "Core/Clock/Clock.h"
#include "Core/Localization/Localization.h"
#include "Core/WorkScheduler/HostPressure.h"
#include "Core/WorkScheduler/WorkScheduler.h"
#include "Kit/Controls/NoWindowDragAreas.h"
#include "Kit/Appearance/KitAppearance.h"
#include "Kit/TextInput/TextItemEditing.h"
#include "Kit/NowPlaying/ArtworkTint.h"
#include "Model/Account/CalderwickID.h"
#include "Model/Account/CloudSync.h"
#include "Model/Browser/BrowserEngines.h"
#include "Model/Browser/BrowserPrefs.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/SearchEngine.h"
#include "Model/Clipboard/ClipboardHistory.h"
#include "Model/Desktop/DesktopFolder.h"
#include "Model/Edit/EditCommands.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Hardware/BatteryMonitor.h"
#include "Model/Hardware/NetworkMonitor.h"
#include "Model/Menus/CommandMenuRegistry.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/Music/App/MusicAdding.h"
#include "Model/Music/Browse/LibraryBrowser.h"
#include "Model/Music/Browse/LibraryBrowsing.h"
#include "Model/Music/Lyrics/LyricsStore.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Music/Player/MusicSession.h"
#include "Model/Music/Player/PlayerLevels.h"
#include "Model/Music/Player/PlayerLibrary.h"
#include "Model/Music/SoundFX.h"
#include "Model/Search/SearchResultsModel.h"
#include "Model/Store/AppStore.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Tags/TagStore.h"
#include "Model/Settings/StorageMeasure.h"
#include "Model/TextEdit/TextEditModel.h"
#include "Model/Update/UpdateAlert.h"
#include "Model/Update/UpdateProgressPanel.h"
#include "Model/Wifi/WifiManager.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Model/Windows/PanelCenter.h"
#include "Platform/Secrets/FileSessionStore.h"
#include "Platform/Secrets/HostSessionStore.h"
#include "Platform/AppLifecycle.h"
#include "Platform/AppPaths.h"
#include "Platform/Relaunch/Relaunch.h"
#include "Platform/Update/FileManagerReveal.h"
#include "CChromium/EngineSignature.h"
#include "Model/Settings/RunningBuild.h"
#include "Platform/HostDisk.h"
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

#include <algorithm>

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
WeatherEndpoints hostWeather(const QUrl &accountApi)
{
    WeatherEndpoints endpoints;
    endpoints.geo = accountApi.resolved(QUrl(QStringLiteral("geo")));
    return endpoints;
}

// The program's own update: the build's version and key, the caches and logs folders, and the
// folder the executable runs from, which is an install folder when it holds its bundle file.
SoftwareUpdate::Setup hostUpdate()
{
    SoftwareUpdate::Setup setup;
    setup.version = RunningBuild::version();
    setup.build = RunningBuild::build();
    setup.label = RunningBuild::label();
    setup.isBeta = RunningBuild::isBeta();
    setup.architecture = QSysInfo::buildCpuArchitecture();
    setup.publicKey = EngineSignature::buildPublicKey();
    setup.updatesDir = AppPaths::cachesDir() + QStringLiteral("/updates");
    setup.stateDir = AppPaths::logsDir();
    setup.installDir = QCoreApplication::applicationDirPath();
    setup.relaunch = QStringList{QCoreApplication::applicationFilePath()} + QCoreApplication::arguments().mid(1);
    setup.environment = Relaunch::environment(QProcessEnvironment::systemEnvironment());
    return setup;
}

} // namespace


SystemServices::SystemServices()
    : SystemServices(Host{})
{
}

SystemServices::SystemServices(const Host &host, QObject *parent)
    : QObject(parent)
{
    Clock &clock = givenOr(host.clock, m_ownClock, [] { return std::make_unique<SystemClock>(); });
    m_accountApi = host.accountApi.isEmpty() ? accountAPI() : host.accountApi;
    const HostPressure &pressure
        = givenOr(host.pressure, m_ownPressure, [] { return std::make_unique<HostPressureProfiles>(); });
    // A disk given stays its giver's: shared without being owned.
    m_disk = host.disk ? std::shared_ptr<HostFileSystem>(std::shared_ptr<void>(), host.disk)
                       : std::make_shared<HostDisk>();
    m_base = std::make_unique<BaseServices>(BaseServices::Setup{
        clock, host.defaultsPath.isEmpty() ? UserDefaults::standardPath() : host.defaultsPath, pressure});
    PowerSource &power = givenOr(host.power, m_ownPower, &PowerSource::host);
    NetworkReachability &network
        = givenOr(host.network, m_ownNetwork, [] { return std::make_unique<NetworkReachabilityHost>(); });
    WifiBackend &wifi = givenOr(host.wifi, m_ownWifi, [&clock]() -> std::unique_ptr<WifiBackend> {
        return std::make_unique<NetworkManagerWifi>(QDBusConnection::systemBus(), clock);
    });
    GeneralPasteboard &pasteboard
        = givenOr(host.pasteboard, m_ownPasteboard, [] { return std::make_unique<HostPasteboard>(); });
    m_pasteboard = &pasteboard;
    LocationSource &location
        = givenOr(host.location, m_ownLocation, [] { return std::make_unique<HostLocationSource>(); });
    m_systemPanels = std::make_unique<SystemPanelServices>(SystemPanelServices::Setup{
        clock, power, network, wifi, host.audio, pasteboard, location, host.weather.value_or(hostWeather(m_accountApi))});
    m_desktopArea = std::make_unique<DesktopServices>(DesktopServices::Setup{clock, defaults(), localization()});
    m_filesArea = std::make_unique<FilesServices>(
        FilesServices::Setup{clock, defaults(), confirm(), system().windows(), system().preferences(), m_disk,
                             pasteboard});
    m_textEditArea = std::make_unique<TextEditServices>(
        TextEditServices::Setup{clock, defaults(), confirm(), folderPicker(), system().windows(), *m_disk});
    MusicServices::Setup musicSetup{clock, defaults(), host.audio};
    musicSetup.scheduler = &scheduler();
    musicSetup.localization = &localization();
    musicSetup.preferences = &system().preferences();
    m_musicArea = std::make_unique<MusicServices>(musicSetup);
    m_settingsArea = std::make_unique<SettingsServices>(SettingsServices::Setup{*m_disk});
    SessionStore &sessionStore = givenOr(host.sessionStore, m_ownSessionStore, [&clock]() -> std::unique_ptr<SessionStore> {
        return std::make_unique<HostSessionStore>(clock, QDBusConnection::sessionBus(), FileSessionStore::standardPath());
    });
    m_accountArea = std::make_unique<AccountServices>(AccountServices::Setup{
        clock, defaults(), localization(), sessionStore, m_accountApi,
        CalderwickID::standardSite(), [this] {
            system().preferences().reloadPreferences();
            if (m_browser)
                m_browser->prefs().reload();
        },
        [this](const QDateTime &date) {
            const Preferences &preferences = system().preferences();
            RegionalSettings regional = preferences.regionalChoices();
            regional.use24Hour = preferences.use24Hour();
            return regional.time(date, false);
        }});
    SoftwareUpdate::Setup update = host.update.value_or(hostUpdate());
    // Only asks: the update's restart closes everything once the replacement has started.
    update.leave = [this] { return system().windows().apps().mayLeave(); };
    update.quit = [this] { system().restartForUpdate(); };
    update.reveal = [](const QString &path) { revealInFileManager(QDBusConnection::sessionBus(), path); };
    m_updateArea = std::make_unique<UpdateServices>(
        UpdateServices::Setup{clock, defaults(), localization(), account(), update});
    m_artworkTint = std::make_unique<ArtworkTint>();
    m_store = std::make_unique<AppStore>(AppStore::Setup{system(), CalderwickID::standardSite()});
    m_commandMenus = std::make_unique<CommandMenuRegistry>();
    registerCommandMenus(*m_commandMenus, system(), files(), music().player(), defaults(),
                         [this] { music().adding().addMusic(&folderPicker()); });
    m_commandMenus->add(AppID::textEdit, TextEditMenus::titles(textEdit(), folderPicker()));

    connectServices();
    connectMusic();
    // A staged update replaces the program once it has ended, after the other termination steps.
    SoftwareUpdate &staged = softwareUpdate();
    connect(&lifecycle(), &AppLifecycle::willTerminate, &staged, [&staged] { staged.installOnQuit(); });
}

SystemServices::~SystemServices() = default;

void SystemServices::connectServices()
{
    WindowTable &windows = system().windows();

    connect(&account(), &CalderwickID::accountStored, &system().preferences(), &Preferences::setAccountName);

    // Each app's clean-up when it is quit, at power-off and when the program ends.
    FilesModel &files = this->files();
    FileOperations &operations = fileOperations();
    windows.apps().setQuitHandler(AppID::files, [&files] { files.stopWatching(); });
    // Opened again, Files shows its folder as it is now, which watches it again.
    connect(&windows, &WindowTable::runningAppsChanged, &files,
            [&windows, &files, running = windows.runningApps().contains(AppID::files)]() mutable {
                const bool now = windows.runningApps().contains(AppID::files);
                if (now && !running)
                    files.load();
                running = now;
            });
    // A document that cannot be written keeps the editor, and the system, from going away.
    TextEditModel &textEdit = this->textEdit();
    Overlays &overlays = system().overlays();
    windows.apps().setQuitCheck(AppID::textEdit, [&textEdit, &overlays] {
        if (textEdit.saveAll())
            return true;
        overlays.notify(Banner{QUuid::createUuid(), AppID::textEdit, L(QStringLiteral("Documents Not Saved")),
                               L(QStringLiteral("A document couldn't be saved, so nothing was closed.")), std::nullopt},
                        false);
        return false;
    });
    // Untitled text has nowhere to be written: restarting, shutting down and the user's quit stop
    // and ask about it first. Quitting only the Text Editor keeps it.
    windows.apps().setLeaveCheck([&textEdit] { return textEdit.askBeforeLeaving(); });
    // Every way the host program ends passes here, so no edit is lost to a quit.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            [&windows] { windows.apps().endAll(); });

    // The user's quit asks what restarting asks.
    AppLifecycle &lifecycle = this->lifecycle();
    lifecycle.setLeaveCheck([&windows] { return windows.apps().mayLeave(); });
    // With an update staged, the swap reopens the program once the new version is in place; a
    // relaunch of its own would start beside the swap while it still copies.
    SoftwareUpdate &update = softwareUpdate();
    system().setPowerActions(
        [&lifecycle, &update] {
            if (update.installOnRestart())
                lifecycle.requestQuit();
            else
                lifecycle.relaunch();
        },
        [&lifecycle] { lifecycle.requestQuit(); });

    // A close of the file panel's window goes through its centre, and it ends with everything.
    FolderPickerCenter &picker = folderPicker();
    windows.apps().setCloseGuard([&picker](const WindowKey &key) { return picker.closePicker(key); });
    connect(&windows, &WindowTable::closingEverything, &picker, [&picker] { picker.finish(); });

    SoundFX &sounds = this->sounds();
    overlays.setAlertPlayer([&sounds](const QString &file, double volume, double maxSeconds) {
        sounds.play(file, volume, maxSeconds);
    });
    connect(&operations, &FileOperations::soundRequested, &sounds,
            [&sounds](const QString &file, double volume) { sounds.play(file, volume); });
    connect(&operations, &FileOperations::appOpenRequested, &windows, [&windows](AppID app) { windows.open(app); });
    connect(&operations, &FileOperations::textDocumentOpenRequested, &textEdit,
            [&textEdit](const QUrl &url) { textEdit.open(url); });
    connect(&desktop(), &DesktopFolder::appOpenRequested, &windows, [&windows](AppID app) { windows.open(app); });

    const Preferences &preferences = system().preferences();
    battery().setOnStartCharging(
        [&sounds, &preferences] { sounds.play(QStringLiteral("charging.m4a"), preferences.volume()); });
    // The clipboard's entries tell their time as the system's clock shows it.
    clipboard().setTimeText([&preferences](const QDateTime &date) { return preferences.formats().time(date, false); });

    // What a chosen Search row asks for; its songs are connected with the music area.
    PageRequests &pages = system().pages();
    SearchResultsModel &search = this->search();
    connect(&search, &SearchResultsModel::copyRequested, this, [](const QString &text) {
        QGuiApplication::clipboard()->setText(text);
    });
    connect(&search, &SearchResultsModel::appRequested, &windows, [&windows](const QString &app) {
        windows.open(app);
    });
    connect(&search, &SearchResultsModel::settingsPageRequested, &windows, [&windows, &pages](const QString &raw) {
        if (const std::optional<SettingsPage> page = Pages::settingsPage(raw))
            pages.setSettingsPage(*page);
        windows.open(AppID::settings);
    });
    connect(&search, &SearchResultsModel::addressRequested, &windows, [&windows, &pages](const QUrl &address) {
        pages.setExplorerRequest(address);
        windows.open(AppID::explorer);
    });

    // Quitting waits for changes to files and documents still under way, so none is cut short.
    TagStore &tags = this->tags();
    lifecycle.setPendingWork([&operations, &tags, &textEdit] {
        return operations.pendingOperations() + tags.pendingItemEdits() + textEdit.pendingWrites();
    });
    lifecycle.setPendingWorkNames([&tags] { return tags.pendingItemEditNames(); });
    // The user may stop a quit's wait for a disk that hangs; what it went on without is told now.
    if (const QStringList unfinished = lifecycle.takeUnfinishedAtLastQuit(); !unfinished.isEmpty()) {
        confirm().inform(L(QStringLiteral("Changes Not Finished")),
                         L(QStringLiteral("OrvoOS quit before these changes were written:")) + QLatin1Char('\n')
                             + unfinished.join(QLatin1Char('\n')));
    }
    // The host ending the program may not wait for the quit: the Text Editor writes what it holds
    // at once, and keeps for the next start what it can't write or ask about.
    connect(&lifecycle, &AppLifecycle::terminateSignalled, &textEdit, [&textEdit] { textEdit.keepUnsaved(); });
    // Text kept through an earlier ending is shown as soon as it is open again, or the user hears
    // where it stays.
    connect(&textEdit, &TextEditModel::keptTextReopened, &windows, [&windows] { windows.open(AppID::textEdit); });
    connect(&textEdit, &TextEditModel::keptTextUnreadable, &overlays, [&overlays](const QString &folder) {
        overlays.notify(Banner{QUuid::createUuid(), AppID::textEdit, L(QStringLiteral("Kept Text Not Opened")),
                               LF(QStringLiteral("Text kept when OrvoOS last ended couldn’t be opened. It is in “%@”."),
                                  {folder}),
                               std::nullopt},
                        false);
    });

    // Items put back after a restart find their way only in the saved record.
    connect(&operations, &FileOperations::trashRecordNotSaved, &overlays, [&overlays](const QString &reason) {
        overlays.notify(Banner{QUuid::createUuid(), AppID::files, L(QStringLiteral("Trash Not Saved")),
                               LF(QStringLiteral("%@. Items put back after OrvoOS restarts may go to Documents."), {reason}),
                               std::nullopt},
                        false);
    });
    // A preference write that fails keeps its changes and is retried; the user hears of it once.
    connect(&defaults(), &UserDefaults::saveFailed, &overlays, [&overlays](const QString &reason) {
        overlays.notify(Banner{QUuid::createUuid(), AppID::settings, L(QStringLiteral("Settings Not Saved")),
                               LF(QStringLiteral("%@. Your changes are kept and saving is retried."), {reason}),
                               std::nullopt},
                        false);
    });
}

void SystemServices::connectMusic()
{
    MusicPlayer &player = music().player();
    const Preferences &preferences = system().preferences();
    player.setVolume(preferences.volume());
    connect(&preferences, &Preferences::volumeChanged, &player,
            [&player, &preferences] { player.setVolume(preferences.volume()); });
    system().windows().apps().setQuitHandler(AppID::music, [&player] { player.quit(); });
    // Before the defaults are written for the last time.
    MusicSession &session = music().session();
    connect(&lifecycle(), &AppLifecycle::willTerminate, &session, [&session] { session.willTerminate(); });

    // Select All and Move to Trash reach the Library page's song list while Music is in front and
    // shows that page; under Now Playing the page lives on unseen.
    LibraryBrowsing &browsing = music().browsing();
    const PageRequests &pages = system().pages();
    edit().setMusicLibrary({[&browsing, &pages] { return browsing.shown() && pages.musicPage() == MusicPage::library; },
                            [&browsing] { browsing.shown()->selectAll(); },
                            [&browsing] { browsing.shown()->removeSelection(); }});

    // Lyrics too large to import leave the song's lyrics as they were; the user hears why.
    Overlays &overlays = system().overlays();
    connect(&music().lyrics(), &LyricsStore::importTooLarge, &overlays, [&overlays](const QString &fileName) {
        overlays.notify(Banner{QUuid::createUuid(), AppID::music, L(QStringLiteral("Lyrics Not Imported")),
                               LF(QStringLiteral("“%@” is larger than 8 MB, too large for lyrics."), {fileName}),
                               std::nullopt},
                        false);
    });

    // The library's sources and the lyrics kept are the system's own files: a failed write is
    // told once for each run of failures.
    connect(&music().sourcesNotSaved(), &FailureNotice::told, &overlays, [&overlays](const QString &reason) {
        overlays.notify(Banner{QUuid::createUuid(), AppID::music, L(QStringLiteral("Music Library Not Saved")),
                               LF(QStringLiteral("%@. The change to your music library was not kept."), {reason}),
                               std::nullopt},
                        false);
    });
    connect(&music().lyricsNotSaved(), &FailureNotice::told, &overlays, [&overlays](const QString &reason) {
        overlays.notify(Banner{QUuid::createUuid(), AppID::music, L(QStringLiteral("Lyrics Not Saved")),
                               LF(QStringLiteral("%@. Lyrics and translations that could not be kept are fetched again later."), {reason}),
                               std::nullopt},
                        false);
    });

    // A cover that changed on disk gets its tint worked out again.
    ArtworkTint &tints = artworkTint();
    connect(&music().library(), &PlayerLibrary::artworkChanged, &tints,
            [&tints](const QString &artwork) { tints.forget(artwork); });

    // Search lists the library's songs and plays the one chosen, within the queue when it holds
    // it, else within the library.
    SearchResultsModel &search = this->search();
    PlayerLibrary &library = music().library();
    connect(&library, &PlayerLibrary::libraryRevisionChanged, &search,
            [&search, &library] { search.setLibrary(library.searchIndex()); });
    WindowTable &windows = system().windows();
    connect(&search, &SearchResultsModel::songRequested, &player, [&player, &windows](const QString &id) {
        const QList<Track> &tracks = player.library();
        const auto found = std::find_if(tracks.cbegin(), tracks.cend(), [&id](const Track &t) { return t.id == id; });
        if (found == tracks.cend())
            return;
        player.play(*found);
        windows.open(AppID::music);
    });
}

void SystemServices::startBrowser(ChromiumRuntime &runtime)
{
    if (m_browser)
        return;
    m_browser = makeBrowser(runtime, *m_base, menus(), *m_disk, m_accountApi);
    m_engineServices.publish(m_browser.get());
    edit().setEngines(&m_browser->engines());
    connectBrowser(*m_browser, runtime, system(), lifecycle(), *m_commandMenus);
    m_store->setEngine(&m_browser->update(), runtime.running());

    // Search's web row goes to the normal windows' engine, and follows a change of it.
    const BrowserPrefs &prefs = m_browser->prefs();
    SearchResultsModel &search = this->search();
    auto useEngine = [&prefs, &search] {
        const SearchEngine engine = prefs.search()->searchEngine();
        search.setWebSearch([engine](const QString &text) -> std::optional<WebSearchTarget> {
            const std::optional<QUrl> url = SearchEngines::url(engine, text);
            if (!url)
                return std::nullopt;
            return WebSearchTarget{*url, SearchEngines::title(engine)};
        });
    };
    useEngine();
    connect(prefs.search(), &SearchPrefs::searchEngineChanged, &search, useEngine);
}

namespace {

// Every service QML and the objects it creates reach: a type missing here ends the program at its
// first look-up. The browser's is published again once it starts.
void publishServices(const SystemServices &root, EngineServices &services)
{
    services.publish(&root.clock());
    services.publish(&root.localization());
    services.publish(&root.scheduler());
    services.publish(&root.battery());
    services.publish(&root.network());
    services.publish(&root.wifi());
    services.publish(&root.confirm());
    services.publish(&root.panels());
    services.publish(&root.system());
    services.publish(&root.folderPicker());
    services.publish(&root.tags());
    services.publish(&root.files());
    services.publish(&root.fileOperations());
    services.publish(&root.filesView());
    services.publish(&root.desktop());
    services.publish(&root.clipboard());
    services.publish(&root.weather());
    services.publish(&root.edit());
    services.publish(&root.menus());
    services.publish(&root.commandMenus());
    services.publish(&root.noWindowDragAreas());
    services.publish(&root.dock());
    services.publish(&root.search());
    services.publish(&root.textEdit());
    services.publish(&root.music().player());
    services.publish(&root.music().library());
    services.publish(&root.music().session());
    services.publish(&root.storage());
    services.publish(&root.account());
    services.publish(&root.sync());
    services.publish(&root.softwareUpdate());
    services.publish(&root.updateAlert());
    services.publish(&root.updateProgress());
    services.publish(&root.music().levels());
    services.publish(&root.artworkTint());
    services.publish(&root.store());
    services.publish(&root.lifecycle());
    // The alert sounds the Ringtone pane previews.
    services.publish(&root.sounds());
    services.publish(root.browser());
}

} // namespace

void SystemServices::attach(QQmlEngine &engine)
{
    engine.setProperty(kRootProperty, QVariant::fromValue(static_cast<QObject *>(this)));
    publishServices(*this, m_engineServices);
    m_engineServices.attachTo(engine);
    KitAppearance *appearance = &KitAppearance::of(engine);
    const Preferences *preferences = &system().preferences();
    const auto follow = [appearance, preferences] {
        appearance->setDark(preferences->isDark());
        appearance->setReduceTransparency(preferences->reduceTransparency());
        appearance->setReduceMotion(preferences->reduceMotion());
    };
    follow();
    connect(preferences, &Preferences::isDarkChanged, appearance, follow);
    connect(preferences, &Preferences::reduceTransparencyChanged, appearance, follow);
    connect(preferences, &Preferences::reduceMotionChanged, appearance, follow);
    TextItemEditing::setPasteReader(engine, [pasteboard = m_pasteboard](QObject *context, TextItemEditing::TextReply reply) {
        pasteboard->readText(PasteboardLimits(), context, std::move(reply));
    });
}

SystemServices *SystemServices::of(const QJSEngine *engine)
{
    return engine ? qobject_cast<SystemServices *>(engine->property(kRootProperty).value<QObject *>()) : nullptr;
}

#include "moc_SystemServices.cpp"
