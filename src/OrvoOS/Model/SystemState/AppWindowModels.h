#pragma once

#include "Model/SystemState/WindowKey.h"

#include <QObject>
#include <QString>

#include <optional>

// An app's side of its windows, for an app whose further windows each show a model of their own.
// The app registers it with the window table (AppWindows::registerWindows) and keeps owning it and
// the models; the table owns the windows: their keys' states, order and closing.
//
// What the table asks, always on the main thread, only for keys the app owns:
// - makeWindow: the model of a new window is made, or the one given is taken over (a tab torn off
//   into a window of its own), and kept under a fresh key of the app's; the answer is that key, or
//   none when no window can be made, and the table then opens nothing. The table opens the window
//   under the key at once.
// - model: the model a window shows; null for a key the app keeps no model for (its main window,
//   a window that closed). Cheap; asked while menus and views are built.
// - windowTitle: what a window shows, for the Window menu after the app's name; empty names
//   nothing. Cheap, and it must not change the model (no tab is created to be named).
// - windowClosed: the table removed the window; the app lets its model go, later rather than
//   during the call, since a view of the window may still read it. Told for every window of the
//   app the table removes, also for keys the app keeps no model for.
// A registration that is destroyed is forgotten by the table.
class AppWindowModels : public QObject
{
public:
    struct NewWindow
    {
        bool isPrivate = false;
        // A model made elsewhere that the new window shows; the app takes it over.
        QObject *model = nullptr;
    };

    using QObject::QObject;

    virtual std::optional<WindowKey> makeWindow(const NewWindow &window) = 0;
    virtual QObject *model(const WindowKey &key) const = 0;
    virtual QString windowTitle(const WindowKey &key) const = 0;
    virtual void windowClosed(const WindowKey &key) = 0;
};
