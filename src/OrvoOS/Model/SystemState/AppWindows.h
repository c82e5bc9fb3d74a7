#pragma once

#include "Model/AppID.h"
#include "Model/SystemState/AppWindowModels.h"

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>
#include <optional>

class WindowTable;

// What the apps register with the window table, which knows no app: their window models, through
// which new windows are made, named and let go; their quit checks and handlers; and the guard asked
// before a window closes.
class AppWindows : public QObject
{
    Q_OBJECT

public:
    explicit AppWindows(WindowTable &table, QObject *parent = nullptr);

    // A later registration for the same app replaces the earlier one. The app keeps owning it.
    void registerWindows(AppID app, AppWindowModels &models);
    // Opens a visible window of the app for a model the app makes or takes over, centred under
    // point when given (spring 0.29 / 0.84), and answers its key; none when the app registered
    // nothing or made no window.
    std::optional<WindowKey> openWindow(AppID app, const AppWindowModels::NewWindow &window = {},
                                        std::optional<QPointF> point = std::nullopt);
    // The model the window shows, as its app keeps it; null when its app keeps none for it.
    QObject *model(const WindowKey &key) const;
    // What the window shows, for the Window menu; empty when its app names nothing.
    QString windowTitle(const WindowKey &key) const;

    // Leaving is two steps, so that a way out that stops has changed nothing. First the checks:
    // an app's quit check may write what the app keeps (the Text Editor's documents) but tears
    // nothing down; false stops the quit, and the check tells the user why. Then, only once every
    // check agreed, the apps' quit handlers clean up. An app without a check always agrees.
    void setQuitCheck(AppID app, std::function<bool()> check);
    void setQuitHandler(AppID app, std::function<void()> handler);
    // Asked before everything closes, ahead of the apps' checks: false stops it, and the one that
    // said so asks the user why (text that has nowhere to be saved).
    void setLeaveCheck(std::function<bool()> check);
    // Whether everything may close now: the leave check, then every app's quit check, stopping at
    // the first that says no. Tears nothing down.
    bool mayLeave();
    // The program ends whatever anyone answers: every check still writes what it can, then every
    // app cleans up.
    void endAll();
    // Asked first when a window is to close: a guard that returns true has closed it its own way.
    void setCloseGuard(std::function<bool(const WindowKey &)> guard);

Q_SIGNALS:
    // A window's model came or went.
    void modelsChanged();

private:
    friend class WindowTable;
    // Told by the table for every window it removes.
    void windowClosed(const WindowKey &key);
    AppWindowModels *registered(AppID app) const;
    // The app's quit check; true when it has none.
    bool mayQuit(AppID app);
    void runQuitHandler(AppID app);
    void runQuitHandlers();
    // Whether the guard closed the window its own way.
    bool guardClose(const WindowKey &key);

    WindowTable &m_table;
    QHash<AppID, QPointer<AppWindowModels>> m_registered;
    QHash<AppID, std::function<bool()>> m_quitChecks;
    QHash<AppID, std::function<void()>> m_quitHandlers;
    std::function<bool(const WindowKey &)> m_closeGuard;
    std::function<bool()> m_leaveCheck;
};
