#pragma once

#include "Model/AppID.h"
#include "Model/SystemState/AppWindowModels.h"

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QPointer>

#include <optional>

class WindowTable;

// The apps' registrations of their window models, kept by the window table, which knows no app:
// new windows are made, named and let go through them.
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

Q_SIGNALS:
    // A window's model came or went.
    void modelsChanged();

private:
    friend class WindowTable;
    // Told by the table for every window it removes.
    void windowClosed(const WindowKey &key);
    AppWindowModels *registered(AppID app) const;

    WindowTable &m_table;
    QHash<AppID, QPointer<AppWindowModels>> m_registered;
};
