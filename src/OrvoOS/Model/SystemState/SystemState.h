#pragma once

#include "Model/AppID.h"
#include "Core/Regional/FormatLocale.h"
#include "Core/Regional/RegionalSettings.h"
#include "Model/SystemState/Banner.h"
#include "Model/SystemState/Pages.h"
#include "Model/SystemState/Ringtone.h"
#include "Core/Motion/Spring.h"
#include "Model/SystemState/WindowGeometry.h"
#include "Model/SystemState/WindowKey.h"
#include "Model/SystemState/WindowLayouts.h"
#include "Model/SystemState/WindowState.h"
#include "Core/Clock/Clock.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class ExplorerModel;
class QJSEngine;
class QQmlEngine;
class UserDefaults;

// The one observable model of the simulated system: power phase, preferences, the minute clock,
// overlays and banners, the Dock and Search orders and the window table with its z-order.
// Apps reach each other only through it.
//
// QML sees it as the singleton SystemState (the process's one instance). Apps are named by their
// raw values ("files"), windows by the string form of WindowKey ("app:files", "browser:<uuid>",
// "explorerSettings", "filePicker:files"); frames are QRectF in desktop coordinates. Changes that
// are animated carry their spring in the matching *Spring property or are documented at
// the operation; views animate with the motion helper.
//
// Preferences are written to their key on every assignment, also of an equal value; observers are
// told only about a change. Tests may construct their own instance over a temporary UserDefaults.
class SystemState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Power
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(bool prewarmingSystemUI READ prewarmingSystemUI WRITE setPrewarmingSystemUI NOTIFY prewarmingSystemUIChanged)
    Q_PROPERTY(int bootCount READ bootCount CONSTANT)

    // Preferences
    Q_PROPERTY(bool isDark READ isDark WRITE setIsDark NOTIFY isDarkChanged)
    Q_PROPERTY(bool autoAppearance READ autoAppearance WRITE setAutoAppearance NOTIFY autoAppearanceChanged)
    Q_PROPERTY(bool tileMargins READ tileMargins WRITE setTileMargins NOTIFY tileMarginsChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency WRITE setReduceTransparency NOTIFY reduceTransparencyChanged)
    Q_PROPERTY(QString ringtone READ ringtoneRaw WRITE setRingtoneRaw NOTIFY ringtoneChanged)
    Q_PROPERTY(bool notificationsEnabled READ notificationsEnabled WRITE setNotificationsEnabled NOTIFY notificationsEnabledChanged)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(QString accountName READ accountName WRITE setAccountName NOTIFY accountNameChanged)
    // 0 stands for none: the wallpaper follows the time of day.
    Q_PROPERTY(int fixedWallpaper READ fixedWallpaperOrZero WRITE setFixedWallpaperOrZero NOTIFY fixedWallpaperChanged)
    Q_PROPERTY(QStringList wallpaperPhotos READ wallpaperPhotos WRITE setWallpaperPhotos NOTIFY wallpaperPhotosChanged)
    // Empty stands for none.
    Q_PROPERTY(QString photoWallpaper READ photoWallpaperOrEmpty WRITE setPhotoWallpaperOrEmpty NOTIFY photoWallpaperChanged)
    Q_PROPERTY(bool use24Hour READ use24Hour WRITE setUse24Hour NOTIFY use24HourChanged)
    Q_PROPERTY(double dockIconSize READ dockIconSize WRITE setDockIconSize NOTIFY dockIconSizeChanged)
    Q_PROPERTY(QStringList dockOrder READ dockOrderRaw WRITE setDockOrderRaw NOTIFY dockOrderChanged)
    Q_PROPERTY(QStringList spotlightOrder READ spotlightOrderRaw WRITE setSpotlightOrderRaw NOTIFY spotlightOrderChanged)

    // Clock and wallpaper
    Q_PROPERTY(QDateTime now READ now NOTIFY nowChanged)
    Q_PROPERTY(int wallpaperIndex READ wallpaperIndex NOTIFY wallpaperIndexChanged)
    // The spring of the last appearance change (0.52 automatic, 0.39 chosen by the user).
    Q_PROPERTY(Spring appearanceSpring READ appearanceSpring NOTIFY isDarkChanged)

    // Overlays and banners
    Q_PROPERTY(bool controlCenterOpen READ controlCenterOpen WRITE setControlCenterOpen NOTIFY controlCenterOpenChanged)
    Q_PROPERTY(bool spotlightOpen READ spotlightOpen WRITE setSpotlightOpen NOTIFY spotlightOpenChanged)
    Q_PROPERTY(bool widgetsOpen READ widgetsOpen WRITE setWidgetsOpen NOTIFY widgetsOpenChanged)
    Q_PROPERTY(int bannerCount READ bannerCount NOTIFY bannersChanged)
    // Oldest first; each {id, app, title, message, opens} with "" for no Settings page.
    Q_PROPERTY(QVariantList banners READ bannerList NOTIFY bannersChanged)
    // The spring of the last overlay change, and of the last banner change.
    Q_PROPERTY(Spring overlaySpring READ overlaySpring NOTIFY overlaySpringChanged)
    Q_PROPERTY(Spring bannerSpring READ bannerSpring NOTIFY bannerSpringChanged)

    // Pages and their slides ("forward", "back", "none"). Assigning settingsPage or musicPage
    // switches with the slide rule; a sliding change lands on the next turn, after the slide.
    Q_PROPERTY(QString settingsPage READ settingsPageRaw WRITE setSettingsPageRaw NOTIFY settingsPageShownChanged)
    Q_PROPERTY(QString settingsSlide READ settingsSlideRaw NOTIFY settingsSlideChanged)
    Q_PROPERTY(QString musicPage READ musicPageRaw WRITE setMusicPageRaw NOTIFY musicPageShownChanged)
    Q_PROPERTY(QString musicSlide READ musicSlideRaw NOTIFY musicSlideChanged)
    Q_PROPERTY(QString musicReturnPage READ musicReturnPageRaw NOTIFY musicReturnPageChanged)
    // Empty stands for none.
    Q_PROPERTY(QString musicOpenAlbum READ musicOpenAlbumOrEmpty WRITE setMusicOpenAlbumOrEmpty NOTIFY musicOpenAlbumChanged)
    Q_PROPERTY(QString musicOpenArtist READ musicOpenArtistOrEmpty WRITE setMusicOpenArtistOrEmpty NOTIFY musicOpenArtistChanged)
    Q_PROPERTY(bool musicArtistAllSongs READ musicArtistAllSongs WRITE setMusicArtistAllSongs NOTIFY musicArtistAllSongsChanged)
    Q_PROPERTY(QString musicOpenPlaylist READ musicOpenPlaylistOrEmpty WRITE setMusicOpenPlaylistOrEmpty NOTIFY musicOpenPlaylistChanged)
    Q_PROPERTY(QString storePage READ storePageRaw WRITE setStorePageRaw NOTIFY storePageChanged)

    // Window table
    Q_PROPERTY(QStringList windowKeys READ windowKeys NOTIFY windowsChanged)
    // Back first; the last is the front-most window.
    Q_PROPERTY(QStringList zOrder READ zOrderRaw NOTIFY zOrderChanged)
    Q_PROPERTY(QStringList runningApps READ runningAppsRaw NOTIFY runningAppsChanged)
    Q_PROPERTY(QString focusedApp READ focusedAppRaw NOTIFY focusedAppChanged)
    Q_PROPERTY(bool desktopActive READ desktopActive WRITE setDesktopActive NOTIFY desktopActiveChanged)
    Q_PROPERTY(QSizeF desktopSize READ desktopSize WRITE desktopSizeChanged NOTIFY desktopSizeUpdated)
    Q_PROPERTY(QRectF workArea READ workArea NOTIFY workAreaChanged)
    Q_PROPERTY(bool hostFullScreen READ hostFullScreen WRITE setHostFullScreen NOTIFY hostFullScreenChanged)
    // The window animation: flow, or the short spring while motion is reduced.
    Q_PROPERTY(Spring windowSpring READ windowSpring NOTIFY reduceMotionChanged)
    Q_PROPERTY(Spring flow READ flow CONSTANT)
    // "" stands for no zone.
    Q_PROPERTY(QString snapZone READ snapZoneRaw WRITE setSnapZoneRaw NOTIFY snapZoneChanged)
    // Whether the front-most window that is not minimised is in full screen.
    Q_PROPERTY(bool inFullScreen READ inFullScreen NOTIFY inFullScreenChanged)
    // The spring of the last tiling, snapping, full-screen or browser-window change.
    Q_PROPERTY(Spring frameSpring READ frameSpring NOTIFY frameSpringChanged)

    // Dock
    // App raw value → icon frame in screen coordinates, reported by the Dock.
    Q_PROPERTY(QVariantMap dockIconFrames READ dockIconFramesMap WRITE setDockIconFramesMap NOTIFY dockIconFramesChanged)
    Q_PROPERTY(bool hasDockArea READ hasDockArea NOTIFY dockIconFramesChanged)
    Q_PROPERTY(QRectF dockArea READ dockAreaOrNull NOTIFY dockIconFramesChanged)
    Q_PROPERTY(bool dockSwallowing READ dockSwallowing NOTIFY dockSwallowingChanged)
    Q_PROPERTY(bool dockBackdropMounted READ dockBackdropMounted NOTIFY dockBackdropMountedChanged)

    // Requests between apps and desktop state
    Q_PROPERTY(QUrl explorerRequest READ explorerRequest WRITE setExplorerRequest NOTIFY explorerRequestChanged)
    Q_PROPERTY(bool explorerShowFavorites READ explorerShowFavorites WRITE setExplorerShowFavorites NOTIFY explorerShowFavoritesChanged)
    Q_PROPERTY(bool tabDragging READ tabDragging WRITE setTabDragging NOTIFY tabDraggingChanged)
    Q_PROPERTY(bool hasDraggedTab READ hasDraggedTab NOTIFY draggedTabChanged)
    Q_PROPERTY(QString draggedTabTitle READ draggedTabTitle NOTIFY draggedTabChanged)
    Q_PROPERTY(QPointF draggedTabPoint READ draggedTabPoint NOTIFY draggedTabChanged)
    // An empty rectangle stands for no selection.
    Q_PROPERTY(QRectF desktopSelection READ desktopSelectionOrEmpty WRITE setDesktopSelectionOrEmpty NOTIFY desktopSelectionChanged)

public:
    enum class Phase { off, booting, desktop };
    Q_ENUM(Phase)

    explicit SystemState(UserDefaults &defaults, QObject *parent = nullptr);
    ~SystemState() override;

    // The live store; null before creation and after it is gone.
    static SystemState *current();
    // The QML singleton: the live store, created over the standard defaults on first use.
    static SystemState *create(QQmlEngine *, QJSEngine *);

    // The Dock order from "dockOrder" and "dockKnownApps"; rewrites "dockKnownApps".
    static QList<AppID> loadDockOrder(UserDefaults &defaults);
    // The Search grid order from "spotlightOrder", completed with every window app.
    static QList<AppID> loadSpotlightOrder(UserDefaults &defaults);
    static Spring flow() { return {0.3, 0.9}; }

    UserDefaults &defaults() const { return m_defaults; }

    // Power
    Phase phase() const { return m_phase; }
    bool prewarmingSystemUI() const { return m_prewarmingSystemUI; }
    void setPrewarmingSystemUI(bool value);
    int bootCount() const { return 0; }
    // Boot sequence finished (spring 0.39): booting becomes desktop; off stays off.
    Q_INVOKABLE void finishBoot();
    // Clears everything, goes off (spring 0.33) and relaunches the process 1.2 s later.
    Q_INVOKABLE void restart();
    // Clears everything and goes off (spring 0.39); the process keeps running.
    Q_INVOKABLE void shutDown();
    // Clears everything, goes off (spring 0.33) and quits 0.8 s later.
    Q_INVOKABLE void restartForUpdate();
    // What restart and restartForUpdate finally do; the defaults relaunch and quit the process.
    void setPowerActions(std::function<void()> relaunch, std::function<void()> terminate);

    // Preferences
    bool isDark() const { return m_isDark; }
    void setIsDark(bool value);
    bool autoAppearance() const { return m_autoAppearance; }
    void setAutoAppearance(bool value);
    bool tileMargins() const { return m_tileMargins; }
    void setTileMargins(bool value);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool value);
    bool reduceTransparency() const { return m_reduceTransparency; }
    void setReduceTransparency(bool value);
    Ringtone ringtone() const { return m_ringtone; }
    void setRingtone(Ringtone value);
    QString ringtoneRaw() const { return Ringtones::rawValue(m_ringtone); }
    // A name of no ringtone is ignored.
    void setRingtoneRaw(const QString &raw);
    bool notificationsEnabled() const { return m_notificationsEnabled; }
    void setNotificationsEnabled(bool value);
    // 0 to 1; values outside are clamped, a value that is no number is ignored.
    double volume() const { return m_volume; }
    void setVolume(double value);
    QString accountName() const { return m_accountName; }
    void setAccountName(const QString &value);
    // 1 to 16 when chosen; anything else means the time-of-day wallpaper.
    std::optional<int> fixedWallpaper() const { return m_fixedWallpaper; }
    void setFixedWallpaper(std::optional<int> value);
    int fixedWallpaperOrZero() const { return m_fixedWallpaper.value_or(0); }
    void setFixedWallpaperOrZero(int value);
    QStringList wallpaperPhotos() const { return m_wallpaperPhotos; }
    void setWallpaperPhotos(const QStringList &value);
    std::optional<QString> photoWallpaper() const { return m_photoWallpaper; }
    void setPhotoWallpaper(const std::optional<QString> &value);
    QString photoWallpaperOrEmpty() const { return m_photoWallpaper.value_or(QString()); }
    void setPhotoWallpaperOrEmpty(const QString &value);
    bool use24Hour() const { return m_use24Hour; }
    void setUse24Hour(bool value);
    // Points, 32 to 88; values outside are clamped, a value that is no number is ignored.
    double dockIconSize() const { return m_dockIconSize; }
    void setDockIconSize(double value);
    QList<AppID> dockOrder() const { return m_dockOrder; }
    void setDockOrder(const QList<AppID> &value);
    QStringList dockOrderRaw() const { return AppIDs::rawValues(m_dockOrder); }
    // Names of no app are skipped.
    void setDockOrderRaw(const QStringList &raw);
    QList<AppID> spotlightOrder() const { return m_spotlightOrder; }
    void setSpotlightOrder(const QList<AppID> &value);
    QStringList spotlightOrderRaw() const { return AppIDs::rawValues(m_spotlightOrder); }
    void setSpotlightOrderRaw(const QStringList &raw);
    // Language and format choices, stored as JSON under "regional"; undecodable data reads as the
    // default record.
    RegionalSettings regionalChoices() const { return m_regionalChoices; }
    void setRegionalChoices(const RegionalSettings &value);
    // The format choices in force for code without a store: the current store's choices with its
    // own 24-hour preference, else the default record.
    static RegionalSettings formats();
    // The process's preferred languages when the store was created.
    QStringList launchLanguages() const { return m_launchLanguages; }
    // The locale dates and numbers are written in: the choices' locale with the store's 24-hour
    // preference. Localization's format locale follows it.
    FormatLocale formatLocale() const;
    // Stores a new preferred-language list in the choices and in "AppleLanguages" (removed for an
    // empty list). The interface language changes at the next start.
    Q_INVOKABLE void setLanguages(const QStringList &languages);
    // Asks to restart when the languages in effect differ from those of the launch.
    Q_INVOKABLE void askToRestartForLanguages();

    // The user's explicit light or dark choice: automatic appearance goes off.
    Q_INVOKABLE void setDark(bool dark);
    // Makes isDark follow the hour of now while automatic appearance is on.
    void applyAutoAppearance(bool animated);
    // Re-reads the preferences after preference sync changed the defaults.
    Q_INVOKABLE void reloadPreferences();

    // Clock and wallpaper
    QDateTime now() const { return m_now; }
    int wallpaperIndex() const;
    Spring appearanceSpring() const { return m_appearanceSpring; }

    // Overlays and banners
    bool controlCenterOpen() const { return m_controlCenterOpen; }
    void setControlCenterOpen(bool value);
    bool spotlightOpen() const { return m_spotlightOpen; }
    void setSpotlightOpen(bool value);
    bool widgetsOpen() const { return m_widgetsOpen; }
    void setWidgetsOpen(bool value);
    // Spring 0.27 / 0.8; closes the other two overlays.
    Q_INVOKABLE void toggleSpotlight();
    // Spring 0.25 / 0.82; closes the other two overlays.
    Q_INVOKABLE void toggleControlCenter();
    // Spring 0.46 / 0.74 opening, 0.3 / 0.9 closing; closes the other two overlays.
    Q_INVOKABLE void toggleWidgets();
    // Spring 0.25 / 0.85; nothing when no overlay is open.
    Q_INVOKABLE void dismissOverlays();
    QList<Banner> banners() const { return m_banners; }
    int bannerCount() const { return int(m_banners.size()); }
    // Posts a banner (spring 0.33 / 0.78) unless notifications are off: the newest four stay,
    // the alert sound plays when asked and a ringtone is chosen, and the banner goes after 5 s.
    void notify(const Banner &banner, bool sound);
    // Removes the banners with that id (spring 0.29 / 0.9).
    void dismissBanner(const QUuid &id);
    // Plays a file of the bundle's Audio folder at a volume (0 to 1) for at most maxSeconds;
    // the sound-effect player unless one is set here.
    using AlertPlayer = std::function<void(const QString &file, double volume, double maxSeconds)>;
    void setAlertPlayer(AlertPlayer player);
    Spring overlaySpring() const { return m_overlaySpring; }
    Spring bannerSpring() const { return m_bannerSpring; }

    // Pages and requests between apps
    SettingsPage settingsPage() const { return m_settingsPageShown; }
    // Sub-page to parent slides back, parent to sub-page forward, anything else switches at once.
    void setSettingsPage(SettingsPage page);
    Slide settingsSlide() const { return m_settingsSlide; }
    MusicPage musicPage() const { return m_musicPageShown; }
    // Now Playing slides forward, leaving it slides back, other changes switch at once.
    void setMusicPage(MusicPage page);
    // Switches Music's page with the given slide; opening Now Playing remembers the page to return to.
    void setMusicPage(MusicPage page, Slide slide);
    Slide musicSlide() const { return m_musicSlide; }
    MusicPage musicReturnPage() const { return m_musicReturnPage; }
    std::optional<QString> musicOpenAlbum() const { return m_musicOpenAlbum; }
    void setMusicOpenAlbum(const std::optional<QString> &album);
    std::optional<QString> musicOpenArtist() const { return m_musicOpenArtist; }
    void setMusicOpenArtist(const std::optional<QString> &artist);
    bool musicArtistAllSongs() const { return m_musicArtistAllSongs; }
    void setMusicArtistAllSongs(bool value);
    std::optional<QUuid> musicOpenPlaylist() const { return m_musicOpenPlaylist; }
    void setMusicOpenPlaylist(const std::optional<QUuid> &playlist);
    StorePage storePage() const { return m_storePage; }
    void setStorePage(StorePage page);

    // Window table
    const QHash<WindowKey, WindowState> &windows() const { return m_windows; }
    std::optional<WindowState> windowState(const WindowKey &key) const;
    const QList<WindowKey> &zOrder() const { return m_zOrder; }
    const QSet<AppID> &runningApps() const { return m_runningApps; }
    std::optional<AppID> focusedApp() const;
    bool isOpen(AppID app) const;
    bool desktopActive() const { return m_desktopActive; }
    void setDesktopActive(bool value);
    QSizeF desktopSize() const { return m_desktopSize; }
    QRectF workArea() const;
    bool hostFullScreen() const { return m_hostFullScreen; }
    void setHostFullScreen(bool value);
    Spring windowSpring() const;
    std::optional<SnapZone> snapZone() const { return m_snapZone; }
    void setSnapZone(std::optional<SnapZone> zone);
    Spring frameSpring() const { return m_frameSpring; }

    // Tiling, snapping and full screen. File pickers are never tiled, snapped or zoomed.
    // Arranges the window, and for two, three and four its front-most neighbours (spring 0.33 / 0.88).
    void tile(const WindowKey &key, TileLayout layout);
    // Gives a tiled window its size from before tiling under the pointer, grabbed at fraction of
    // its width (spring 0.22 / 1.0); nothing for a window that is not tiled.
    void untile(const WindowKey &key, double pointerX, double fraction);
    // left and right tile; full enters full screen.
    void snap(const WindowKey &key, SnapZone zone);
    // The frame a zone gives, for the snap preview.
    QRectF snapFrame(SnapZone zone) const;
    // Enters or leaves full screen (spring 0.33 / 0.88) and raises the window.
    void toggleZoom(const WindowKey &key);
    // Leaves full screen for the front-most window, when it is in full screen.
    Q_INVOKABLE void exitFullScreen();
    bool inFullScreen() const;

    // Opens an app: Search toggles; an app's window is created folded into its Dock icon and
    // unfolds on the next turn (window spring), or an existing window is restored and raised.
    void open(AppID app);
    // Restores the window if minimised and raises it.
    void focus(const WindowKey &key);
    // Gives a window a new frame fitted to the desktop (a picker keeps its size); nothing for a
    // window in full screen or without a state.
    void moveWindow(const WindowKey &key, const QRectF &frame);

    // The tab strip area a browser window reported, if any.
    std::optional<QRectF> tabChipsArea(const WindowKey &key) const;
    // An app window folds into the Dock and is removed 0.32 s later; other windows go at once
    // (spring 0.29 / 0.88). The app keeps running.
    void close(const WindowKey &key);
    // The app stops running, its windows close and its quit handler runs.
    void quit(AppID app);
    // Folds one window into the Dock (window spring).
    void minimize(const WindowKey &key);
    // Show Desktop: folds every window into the Dock.
    Q_INVOKABLE void goHome();
    // Records the size of the area below the menu bar; full-screen windows and pickers refit.
    Q_INVOKABLE void desktopSizeChanged(const QSizeF &size);
    // The clean-up action each app registers at start; quit and closeEverything run it.
    void setQuitHandler(AppID app, std::function<void()> handler);

    // Browser windows and pickers
    // Models of the further browser windows; the store owns each until its window closes.
    QHash<QUuid, ExplorerModel *> browserModels() const { return m_browserModels; }
    // Registers the model and opens a visible browser window for it, centred under point when
    // given (spring 0.29 / 0.84); returns its browser key.
    WindowKey openBrowserWindow(ExplorerModel *model, std::optional<QPointF> point = std::nullopt);
    // Creates a picker window of the given filePicker key centred in the work area, and focuses it.
    void openFilePicker(const WindowKey &key, bool saving);
    // The model a window shows: a registered browser window's own, else the main window's.
    ExplorerModel *browserModel(const WindowKey &key, ExplorerModel *main) const;
    // The front-most Explorer window other than excluded whose tab strip, grown 24 points up and
    // down, holds the point; with its strip as reported. Minimised windows are passed over.
    std::optional<std::pair<WindowKey, QRectF>> explorerStrip(const QPointF &point, const WindowKey &excluded) const;
    // Opens or raises the Explorer settings window (spring 0.29 / 0.84).
    Q_INVOKABLE void openExplorerSettings();
    std::optional<DraggedTab> draggedTab() const { return m_draggedTab; }
    void setDraggedTab(const std::optional<DraggedTab> &tab);
    bool hasDraggedTab() const { return m_draggedTab.has_value(); }
    QString draggedTabTitle() const { return m_draggedTab ? m_draggedTab->title : QString(); }
    QPointF draggedTabPoint() const { return m_draggedTab ? m_draggedTab->point : QPointF(); }

    // Dock
    QHash<AppID, QRectF> dockIconFrames() const { return m_dockIconFrames; }
    void setDockIconFrames(const QHash<AppID, QRectF> &frames);
    QVariantMap dockIconFramesMap() const;
    void setDockIconFramesMap(const QVariantMap &frames);
    std::optional<QRectF> dockArea() const;
    bool hasDockArea() const { return dockArea().has_value(); }
    QRectF dockAreaOrNull() const { return dockArea().value_or(QRectF()); }
    // Where a window of the app folds to, in desktop coordinates.
    QRectF dockIconRect(AppID app) const;
    // Inserts an app into the Dock at the slot nearest screen x (spring 0.28 / 0.8).
    void pinToDock(AppID app, double x);
    bool dockSwallowing() const { return m_dockSwallowing; }
    bool dockBackdropMounted() const { return m_dockBackdropMounted; }

    // Requests and desktop state
    QUrl explorerRequest() const { return m_explorerRequest; }
    void setExplorerRequest(const QUrl &url);
    bool explorerShowFavorites() const { return m_explorerShowFavorites; }
    void setExplorerShowFavorites(bool value);
    bool tabDragging() const { return m_tabDragging; }
    void setTabDragging(bool value);
    std::optional<QRectF> desktopSelection() const { return m_desktopSelection; }
    void setDesktopSelection(const std::optional<QRectF> &rect);
    QRectF desktopSelectionOrEmpty() const { return m_desktopSelection.value_or(QRectF()); }
    void setDesktopSelectionOrEmpty(const QRectF &rect);
    // Frames of controls whose drags must never move their window (screen coordinates).
    void setNoWindowDragArea(const QUuid &id, const QRectF &frame);
    void removeNoWindowDragArea(const QUuid &id);
    bool isInNoWindowDragArea(const QPointF &screenPoint) const;
    // Frames Explorer windows report for tab drags; forgotten when the window closes.
    void setTabStripFrame(const WindowKey &key, const QRectF &frame);
    void setTabChipsArea(const WindowKey &key, const QRectF &frame);
    void setLoneTabArea(const WindowKey &key, const QRectF &frame);

    // QML entry points, by app raw value and window key string; unknown names do nothing.
    Q_INVOKABLE void open(const QString &app);
    Q_INVOKABLE void quit(const QString &app);
    Q_INVOKABLE void focus(const QString &key);
    Q_INVOKABLE void close(const QString &key);
    Q_INVOKABLE void minimize(const QString &key);
    Q_INVOKABLE void moveWindow(const QString &key, const QRectF &frame);
    Q_INVOKABLE bool hasWindow(const QString &key) const;
    // A default (empty, not minimised) state for a key without a window.
    Q_INVOKABLE WindowState windowState(const QString &key) const;
    Q_INVOKABLE QString windowApp(const QString &key) const;
    Q_INVOKABLE bool isOpen(const QString &app) const;
    Q_INVOKABLE bool isRunning(const QString &app) const;
    Q_INVOKABLE QSizeF minimumSize(const QString &app) const;
    Q_INVOKABLE QRectF dockIconRect(const QString &app) const;
    Q_INVOKABLE void pinToDock(const QString &app, double x);
    Q_INVOKABLE void setNoWindowDragArea(const QString &id, const QRectF &frame);
    Q_INVOKABLE void removeNoWindowDragArea(const QString &id);
    Q_INVOKABLE bool isInNoWindowDragArea(double x, double y) const;
    Q_INVOKABLE void dismissBanner(const QString &id);
    // opens: a Settings page raw value, or "" to open the app.
    Q_INVOKABLE void notify(const QString &app, const QString &title, const QString &message,
                            const QString &opens, bool sound);
    Q_INVOKABLE void setMusicPage(const QString &page, const QString &slide);
    Q_INVOKABLE void tile(const QString &key, const QString &layout);
    Q_INVOKABLE void untile(const QString &key, double pointerX, double fraction);
    Q_INVOKABLE void snap(const QString &key, const QString &zone);
    // A null rectangle for a name of no zone.
    Q_INVOKABLE QRectF snapFrame(const QString &zone) const;
    Q_INVOKABLE void toggleZoom(const QString &key);
    // A new browser window with a fresh model (private or not), centred under the point when one
    // is given; returns its key.
    Q_INVOKABLE QString openNewBrowserWindow(bool isPrivate);
    Q_INVOKABLE QString openNewBrowserWindow(bool isPrivate, const QPointF &point);
    // Makes the model of a new browser window (the browser's services); without one, no new
    // browser window opens and the key is empty.
    void setBrowserModelMaker(std::function<ExplorerModel *(bool isPrivate)> maker);
    // {key, frame} of the strip under the point, or an empty map.
    Q_INVOKABLE QVariantMap explorerStrip(const QPointF &point, const QString &excluded) const;
    Q_INVOKABLE void setTabStripFrame(const QString &key, const QRectF &frame);
    Q_INVOKABLE void setTabChipsArea(const QString &key, const QRectF &frame);
    Q_INVOKABLE void setLoneTabArea(const QString &key, const QRectF &frame);
    Q_INVOKABLE void setDraggedTab(const QString &title, const QPointF &point);
    Q_INVOKABLE void clearDraggedTab();

Q_SIGNALS:
    void phaseChanged();
    void prewarmingSystemUIChanged();
    void isDarkChanged();
    void autoAppearanceChanged();
    void tileMarginsChanged();
    void reduceMotionChanged();
    void reduceTransparencyChanged();
    void ringtoneChanged();
    void notificationsEnabledChanged();
    void volumeChanged();
    void accountNameChanged();
    void fixedWallpaperChanged();
    void wallpaperPhotosChanged();
    void photoWallpaperChanged();
    void use24HourChanged();
    void regionalChoicesChanged();
    void dockIconSizeChanged();
    void dockOrderChanged();
    void spotlightOrderChanged();
    void nowChanged();
    void wallpaperIndexChanged();
    void controlCenterOpenChanged();
    void spotlightOpenChanged();
    void widgetsOpenChanged();
    void bannersChanged();
    void overlaySpringChanged();
    void bannerSpringChanged();
    void settingsPageShownChanged();
    void settingsSlideChanged();
    void musicPageShownChanged();
    void musicSlideChanged();
    void musicReturnPageChanged();
    void musicOpenAlbumChanged();
    void musicOpenArtistChanged();
    void musicArtistAllSongsChanged();
    void musicOpenPlaylistChanged();
    void storePageChanged();
    void inFullScreenChanged();
    void frameSpringChanged();
    void draggedTabChanged();
    // The table as a whole, and one window's state.
    void windowsChanged();
    void windowChanged(const QString &key);
    void zOrderChanged();
    void runningAppsChanged();
    void focusedAppChanged();
    void desktopActiveChanged();
    // Named apart from the desktopSizeChanged(size) operation.
    void desktopSizeUpdated();
    void workAreaChanged();
    void hostFullScreenChanged();
    void snapZoneChanged();
    void dockIconFramesChanged();
    void dockSwallowingChanged();
    void dockBackdropMountedChanged();
    void explorerRequestChanged();
    void explorerShowFavoritesChanged();
    void tabDraggingChanged();
    void desktopSelectionChanged();
    void browserModelsChanged();

private:
    // Preferences
    void readPreferences();
    // Stores a value and notifies only when it changed.
    template <typename T, typename Signal>
    void assign(T &field, const T &value, Signal signal)
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT(this->*signal)();
    }
    void setIsDarkWith(bool value, Spring spring);
    // The interface language of this launch and the format locale; creation only.
    void applyLanguages();
    void updateFormatLocale();
    // Languages in effect: the chosen list, else the platform's.
    QStringList effectiveLanguages() const;

    // Overlays, banners and pages
    void setOverlaySpring(Spring spring);
    void setBannerSpring(Spring spring);
    void setBanners(const QList<Banner> &banners);
    QVariantList bannerList() const;
    void setSettingsPageShown(SettingsPage page);
    void setSettingsSlide(Slide slide);
    void setMusicPageShown(MusicPage page);
    void setMusicSlide(Slide slide);
    void setMusicReturnPage(MusicPage page);
    QString settingsPageRaw() const { return Pages::rawValue(m_settingsPageShown); }
    void setSettingsPageRaw(const QString &raw);
    QString settingsSlideRaw() const { return MotionKit::rawValue(m_settingsSlide); }
    QString musicPageRaw() const { return Pages::rawValue(m_musicPageShown); }
    void setMusicPageRaw(const QString &raw);
    QString musicSlideRaw() const { return MotionKit::rawValue(m_musicSlide); }
    QString musicReturnPageRaw() const { return Pages::rawValue(m_musicReturnPage); }
    QString musicOpenAlbumOrEmpty() const { return m_musicOpenAlbum.value_or(QString()); }
    void setMusicOpenAlbumOrEmpty(const QString &album);
    QString musicOpenArtistOrEmpty() const { return m_musicOpenArtist.value_or(QString()); }
    void setMusicOpenArtistOrEmpty(const QString &artist);
    QString musicOpenPlaylistOrEmpty() const;
    void setMusicOpenPlaylistOrEmpty(const QString &playlist);
    QString storePageRaw() const { return Pages::rawValue(m_storePage); }
    void setStorePageRaw(const QString &raw);

    // Clock
    void startMinuteClock();
    void tick();

    // Window table
    QString focusedAppRaw() const;
    QStringList windowKeys() const;
    QStringList zOrderRaw() const;
    QStringList runningAppsRaw() const;
    QString snapZoneRaw() const;
    void setSnapZoneRaw(const QString &raw);
    void bringToFront(const WindowKey &key);
    void scheduleInitialReveal(const WindowKey &key);
    void invalidateScheduledReveal(const WindowKey &key);
    void putWindow(const WindowKey &key, const WindowState &state);
    void removeWindow(const WindowKey &key);
    void insertRunning(AppID app);
    void setZOrder(const QList<WindowKey> &order);
    void updateFocusedApp();
    void updateWallpaperIndex();
    void updateWorkArea();
    void updateInFullScreen();
    std::optional<WindowKey> frontMostWindow() const;
    void setFrameSpring(Spring spring);
    // The smallest tile a window takes.
    static QSizeF tileMinimumSize(const WindowKey &key);

    // Closing and the Dock swallow
    void closeEverything();
    void swallowIntoDock();
    void cancelDockSwallow();
    void setDockSwallowing(bool value);
    void setDockBackdropMounted(bool value);
    void forgetTabFrames(const WindowKey &key);

    // Power
    void goOff();

    UserDefaults &m_defaults;
    Phase m_phase = Phase::booting;
    bool m_prewarmingSystemUI = true;

    bool m_isDark = false;
    bool m_autoAppearance = true;
    bool m_tileMargins = true;
    bool m_reduceMotion = false;
    bool m_reduceTransparency = false;
    Ringtone m_ringtone = Ringtone::boop;
    bool m_notificationsEnabled = true;
    double m_volume = 0.8;
    QString m_accountName;
    std::optional<int> m_fixedWallpaper;
    QStringList m_wallpaperPhotos;
    std::optional<QString> m_photoWallpaper;
    bool m_use24Hour = false;
    RegionalSettings m_regionalChoices;
    QStringList m_launchLanguages;
    double m_dockIconSize = 46;
    QList<AppID> m_dockOrder;
    QList<AppID> m_spotlightOrder;

    QDateTime m_now;
    Scheduled m_clockTask;
    int m_wallpaperIndex = 0;
    Spring m_appearanceSpring{0.52, 1.0};

    bool m_controlCenterOpen = false;
    bool m_spotlightOpen = false;
    bool m_widgetsOpen = false;
    QList<Banner> m_banners;
    Spring m_overlaySpring{0.25, 0.85};
    Spring m_bannerSpring{0.33, 0.78};
    AlertPlayer m_alertPlayer;

    SettingsPage m_settingsPageShown = SettingsPage::general;
    Slide m_settingsSlide = Slide::none;
    MusicPage m_musicPageShown = MusicPage::home;
    Slide m_musicSlide = Slide::none;
    MusicPage m_musicReturnPage = MusicPage::library;
    std::optional<QString> m_musicOpenAlbum;
    std::optional<QString> m_musicOpenArtist;
    bool m_musicArtistAllSongs = false;
    std::optional<QUuid> m_musicOpenPlaylist;
    StorePage m_storePage = StorePage::applications;
    bool m_hostFullScreen = false;

    QHash<WindowKey, WindowState> m_windows;
    QSet<AppID> m_runningApps;
    QList<WindowKey> m_zOrder;
    QHash<QUuid, ExplorerModel *> m_browserModels;
    QHash<WindowKey, QRectF> m_tabStripFrames;
    QHash<WindowKey, QRectF> m_tabChipsArea;
    QHash<WindowKey, QRectF> m_loneTabArea;
    QHash<QUuid, QRectF> m_noWindowDragAreas;
    bool m_tabDragging = false;
    bool m_explorerShowFavorites = false;
    std::optional<QRectF> m_desktopSelection;
    QHash<AppID, QRectF> m_dockIconFrames;
    QSizeF m_desktopSize{1280, 774};
    QRectF m_workArea;
    QUrl m_explorerRequest;
    bool m_desktopActive = false;
    std::optional<AppID> m_focusedApp;
    QSet<WindowKey> m_closing;
    QHash<WindowKey, quint64> m_revealGenerations;
    bool m_dockSwallowing = false;
    bool m_dockBackdropMounted = false;
    int m_swallowToken = 0;
    QHash<AppID, std::function<void()>> m_quitHandlers;
    std::function<ExplorerModel *(bool isPrivate)> m_browserModelMaker;
    std::optional<SnapZone> m_snapZone;
    bool m_inFullScreen = false;
    Spring m_frameSpring{0.33, 0.88};
    std::optional<DraggedTab> m_draggedTab;

    std::function<void()> m_relaunch;
    std::function<void()> m_terminate;
};
