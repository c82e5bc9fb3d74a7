#pragma once

#include "Core/Clock/Clock.h"
#include "Core/Motion/Spring.h"
#include "Model/AppID.h"
#include "Model/SystemState/AppWindows.h"
#include "Model/SystemState/TabStripFrames.h"
#include "Model/SystemState/WindowGeometry.h"
#include "Model/SystemState/WindowKey.h"
#include "Model/SystemState/WindowState.h"
#include "Model/SystemState/WindowTiling.h"

#include <QHash>
#include <QObject>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class DockStore;
class Overlays;
class PageRequests;
class Preferences;

// The window table: every window's state by key, the z-order, the running apps and the desktop's
// size. It owns the parts for tiling, for the frames windows report for tab drags and for what
// the apps register (window models, quit handlers, the close guard); it knows no app's models
// itself. Frames are QRectF in desktop coordinates. Every deferred step (a new window's reveal,
// a closing window's removal) checks a guard when it runs, so a late step never undoes a later
// user action.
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
    // Whether the front-most window is in full screen.
    Q_PROPERTY(bool inFullScreen READ inFullScreen NOTIFY inFullScreenChanged)
    Q_PROPERTY(WindowTiling *tiling READ tilingPart CONSTANT)
    Q_PROPERTY(TabStripFrames *tabStrips READ tabStripsPart CONSTANT)

public:
    // Times its deferred steps on the clock; reads the tile margins, reduced motion and the Dock's
    // size from the preferences; closes the overlays, swallows into the Dock and clears Explorer's
    // request as windows open and close.
    WindowTable(Clock &clock, const Preferences &preferences, Overlays &overlays, DockStore &dock,
                PageRequests &pages, QObject *parent = nullptr);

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
    // Whether the front-most window is in full screen.
    bool inFullScreen() const;
    // Where a window of the app folds to, in desktop coordinates.
    QRectF dockIconRect(AppID app) const;

    WindowTiling &tiling() { return m_tiling; }
    TabStripFrames &tabStrips() { return m_tabStrips; }
    AppWindows &apps() { return m_apps; }
    const AppWindows &apps() const { return m_apps; }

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
    // Once the app's quit check agreed, its quit handler runs, it stops running and its windows
    // close.
    void quit(AppID app);
    // Folds one window into the Dock (window spring).
    void minimize(const WindowKey &key);
    // Show Desktop: folds every window into the Dock.
    Q_INVOKABLE void goHome();
    // Records the size of the area below the menu bar; full-screen windows and pickers refit.
    Q_INVOKABLE void desktopSizeChanged(const QSizeF &size);
    // Power off: once every check agreed (AppWindows::mayLeave), every quit handler runs, the
    // overlays and banners go, pending requests that own windows end, and the table and the
    // running apps are cleared, every window's app told. When a check says no nothing changes and
    // the answer is false.
    bool closeEverything();

    // Creates a picker window of the given filePicker key centred in the work area, and focuses it.
    void openFilePicker(const WindowKey &key, bool saving);
    // Opens or raises the Explorer settings window (spring 0.29 / 0.84).
    Q_INVOKABLE void openExplorerSettings();

    // QML entry points, by app raw value and window key string; unknown names do nothing.
    Q_INVOKABLE void open(const QString &app);
    Q_INVOKABLE void focus(const QString &key);
    Q_INVOKABLE void close(const QString &key);
    Q_INVOKABLE void minimize(const QString &key);
    Q_INVOKABLE bool hasWindow(const QString &key) const;
    // A default (empty, not minimised) state for a key without a window.
    Q_INVOKABLE WindowState windowState(const QString &key) const;
    Q_INVOKABLE bool isOpen(const QString &app) const;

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
    void inFullScreenChanged();
    // Every window is about to close (power off): pending requests that own windows end now.
    void closingEverything();

private:
    friend class AppWindows;
    friend class WindowTiling;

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
    WindowTiling *tilingPart() { return &m_tiling; }
    TabStripFrames *tabStripsPart() { return &m_tabStrips; }
    void bringToFront(const WindowKey &key);
    // Opens a visible window under a key an app made, centred under point when given.
    void placeWindow(const WindowKey &key, std::optional<QPointF> point);
    void scheduleInitialReveal(const WindowKey &key);
    void invalidateScheduledReveal(const WindowKey &key);
    void putWindow(const WindowKey &key, const WindowState &state);
    void removeWindow(const WindowKey &key);
    void insertRunning(AppID app);
    void setZOrder(const QList<WindowKey> &order);
    // Tells observers of the front-most window, the focused app and full screen when they changed.
    void updateFront();
    void updateWorkArea();
    // Removes the window and tells its app.
    void removeClosed(const WindowKey &key);

    Clock &m_clock;
    const Preferences &m_preferences;
    Overlays &m_overlays;
    DockStore &m_dock;
    PageRequests &m_pages;

    QHash<WindowKey, WindowState> m_windows;
    QSet<AppID> m_runningApps;
    QList<WindowKey> m_zOrder;
    std::optional<WindowKey> m_front;
    QSizeF m_desktopSize{1280, 774};
    QRectF m_workArea;
    bool m_desktopActive = false;
    bool m_hostFullScreen = false;
    std::optional<AppID> m_focusedApp;
    QSet<WindowKey> m_closing;
    QHash<WindowKey, quint64> m_revealGenerations;
    bool m_inFullScreen = false;
    WindowTiling m_tiling;
    TabStripFrames m_tabStrips;
    AppWindows m_apps;
};
