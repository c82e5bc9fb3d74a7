#pragma once

#include "Core/Clock/Clock.h"
#include "Core/Motion/Spring.h"
#include "Model/AppID.h"
#include "Model/SystemState/WindowGeometry.h"
#include "Model/SystemState/WindowKey.h"
#include "Model/SystemState/WindowLayouts.h"
#include "Model/SystemState/WindowState.h"

#include <QHash>
#include <QObject>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QStringList>
#include <QUuid>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class DockStore;
class ExplorerModel;
class Overlays;
class PageRequests;
class Preferences;

// The window table: every window's state by key, the z-order, the running apps, tiling, snapping
// and full screen, the further browser windows and the frames windows report for drags. Frames
// are QRectF in desktop coordinates. Every deferred step (a new window's reveal, a closing
// window's removal) checks a guard when it runs, so a late step never undoes a later user action.
//
// The front-most window (the last key of the z-order whose window exists and is not minimised) is
// worked out here, in one place, for everyone who needs it.
class WindowTable : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(QStringList windowKeys READ windowKeys NOTIFY windowsChanged)
    // Back first; the last is the front-most window.
    Q_PROPERTY(QStringList zOrder READ zOrderRaw NOTIFY zOrderChanged)
    // "" when no window is up.
    Q_PROPERTY(QString frontWindow READ frontWindowRaw NOTIFY frontWindowChanged)
    Q_PROPERTY(QStringList runningApps READ runningAppsRaw NOTIFY runningAppsChanged)
    Q_PROPERTY(QString focusedApp READ focusedAppRaw NOTIFY focusedAppChanged)
    Q_PROPERTY(bool desktopActive READ desktopActive WRITE setDesktopActive NOTIFY desktopActiveChanged)
    Q_PROPERTY(QSizeF desktopSize READ desktopSize WRITE desktopSizeChanged NOTIFY desktopSizeUpdated)
    Q_PROPERTY(QRectF workArea READ workArea NOTIFY workAreaChanged)
    Q_PROPERTY(bool hostFullScreen READ hostFullScreen WRITE setHostFullScreen NOTIFY hostFullScreenChanged)
    // The window animation: flow, or the short spring while motion is reduced.
    Q_PROPERTY(Spring windowSpring READ windowSpring NOTIFY windowSpringChanged)
    Q_PROPERTY(Spring flow READ flow CONSTANT)
    // "" stands for no zone.
    Q_PROPERTY(QString snapZone READ snapZoneRaw WRITE setSnapZoneRaw NOTIFY snapZoneChanged)
    // Whether the front-most window is in full screen.
    Q_PROPERTY(bool inFullScreen READ inFullScreen NOTIFY inFullScreenChanged)
    // The spring of the last tiling, snapping, full-screen or browser-window change.
    Q_PROPERTY(Spring frameSpring READ frameSpring NOTIFY frameSpringChanged)

public:
    // Times its deferred steps on the clock; reads the tile margins, reduced motion and the Dock's
    // size from the preferences; closes the overlays, swallows into the Dock and clears Explorer's
    // request as windows open and close.
    WindowTable(Clock &clock, const Preferences &preferences, Overlays &overlays, DockStore &dock,
                PageRequests &pages, QObject *parent = nullptr);
    ~WindowTable() override;

    static Spring flow() { return {0.3, 0.9}; }

    const QHash<WindowKey, WindowState> &states() const { return m_windows; }
    std::optional<WindowState> windowState(const WindowKey &key) const;
    const QList<WindowKey> &zOrder() const { return m_zOrder; }
    // The last key of the z-order whose window exists and is not minimised.
    std::optional<WindowKey> frontWindow() const;
    const QSet<AppID> &runningApps() const { return m_runningApps; }
    // The app of the front-most window; none while the desktop itself has the focus.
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
    // Where a window of the app folds to, in desktop coordinates.
    QRectF dockIconRect(AppID app) const;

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
    // Power off: every quit handler runs, the overlays and banners go, pending requests that own
    // windows end, and the table, the running apps and the browser windows are cleared. When a
    // handler fails nothing closes and the answer is false.
    bool closeEverything();

    // The clean-up action each app registers at start; quit and closeEverything run it. A handler
    // that could not finish (a document not saved) answers false, which stops the quit; it tells
    // the user itself.
    void setQuitHandler(AppID app, std::function<bool()> handler);
    // Runs every registered quit handler; false when one failed.
    bool runQuitHandlers();
    // Asked first when a window is to close: a guard that returns true has closed it its own way.
    void setCloseGuard(std::function<bool(const WindowKey &)> guard);

    // Browser windows and pickers
    // Models of the further browser windows; the table owns each until its window closes.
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
    // The tab strip area a browser window reported, if any.
    std::optional<QRectF> tabChipsArea(const WindowKey &key) const;
    std::optional<QRectF> tabStripFrame(const WindowKey &key) const;
    // A strip left with one tab has no chips area: its lone chip moves the window.
    void removeTabChipsArea(const WindowKey &key);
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

Q_SIGNALS:
    // The table as a whole, and one window's state.
    void windowsChanged();
    void windowChanged(const QString &key);
    void zOrderChanged();
    void frontWindowChanged();
    void runningAppsChanged();
    void focusedAppChanged();
    void desktopActiveChanged();
    // Named apart from the desktopSizeChanged(size) operation.
    void desktopSizeUpdated();
    void workAreaChanged();
    void hostFullScreenChanged();
    void windowSpringChanged();
    void snapZoneChanged();
    void inFullScreenChanged();
    void frameSpringChanged();
    void browserModelsChanged();
    // Every window is about to close (power off): pending requests that own windows end now.
    void closingEverything();

private:
    template <typename T, typename Signal>
    void assign(T &field, const T &value, Signal signal)
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT(this->*signal)();
    }
    QString frontWindowRaw() const;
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
    // Tells observers of the front-most window, the focused app and full screen when they changed.
    void updateFront();
    void updateWorkArea();
    void setFrameSpring(Spring spring);
    void forgetTabFrames(const WindowKey &key);
    // The smallest tile a window takes.
    static QSizeF tileMinimumSize(const WindowKey &key);

    Clock &m_clock;
    const Preferences &m_preferences;
    Overlays &m_overlays;
    DockStore &m_dock;
    PageRequests &m_pages;

    QHash<WindowKey, WindowState> m_windows;
    QSet<AppID> m_runningApps;
    QList<WindowKey> m_zOrder;
    std::optional<WindowKey> m_front;
    QHash<QUuid, ExplorerModel *> m_browserModels;
    QHash<WindowKey, QRectF> m_tabStripFrames;
    QHash<WindowKey, QRectF> m_tabChipsArea;
    QHash<WindowKey, QRectF> m_loneTabArea;
    QSizeF m_desktopSize{1280, 774};
    QRectF m_workArea;
    bool m_desktopActive = false;
    bool m_hostFullScreen = false;
    std::optional<AppID> m_focusedApp;
    QSet<WindowKey> m_closing;
    QHash<WindowKey, quint64> m_revealGenerations;
    QHash<AppID, std::function<bool()>> m_quitHandlers;
    std::function<bool(const WindowKey &)> m_closeGuard;
    std::function<ExplorerModel *(bool isPrivate)> m_browserModelMaker;
    std::optional<SnapZone> m_snapZone;
    bool m_inFullScreen = false;
    Spring m_frameSpring{0.33, 0.88};
};
