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
// which new windows are made, named and let go; their quit handlers; and the guard asked before a
// window closes.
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

    // The clean-up action each app registers at start; quitting and power off run it. A handler
    // that could not finish (a document not saved) answers false, which stops the quit; it tells
    // the user itself.
    void setQuitHandler(AppID app, std::function<bool()> handler);
    // Runs every registered quit handler; false when one failed.
    bool runQuitHandlers();
    // Asked before everything closes and before any quit handler runs: false stops it with nothing
    // closed, and the one that said so asks the user why (text that has nowhere to be saved).
    void setLeaveCheck(std::function<bool()> check);
    bool mayLeave() const { return !m_leaveCheck || m_leaveCheck(); }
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
    // Runs the app's quit handler; true when it has none.
    bool runQuitHandler(AppID app);
    // Whether the guard closed the window its own way.
    bool guardClose(const WindowKey &key);

    WindowTable &m_table;
    QHash<AppID, QPointer<AppWindowModels>> m_registered;
    QHash<AppID, std::function<bool()>> m_quitHandlers;
    std::function<bool(const WindowKey &)> m_closeGuard;
    std::function<bool()> m_leaveCheck;
};
