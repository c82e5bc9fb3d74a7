#pragma once

#include "Model/SystemState/WindowKey.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class ExplorerModel;
class QShortcut;
class QWindow;
class SystemState;

// The host application's own commands: the Edit table and the system's "OrvoOS" table, each row a
// title key, a shortcut and an action. The host window has no menu bar on Linux, so the rows act as
// application-wide shortcuts that work wherever the focus is; a focused text field still takes its
// own editing keys first. The host's New command has no row, so Ctrl+N does nothing here.
// The host menu shows the same tables.
class HostCommands : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The host's commands are made by the startup, which wires their handlers.")
    // The host menu's submenus, Edit and then the system's: each {titleKey, rows}, each row
    // {titleKey, shortcut (native text), action, enabled, separatorBefore}.
    Q_PROPERTY(QVariantList menus READ menus NOTIFY itemsChanged)

public:
    enum class Action {
        cut, copy, paste, pasteMove, selectAll, moveToTrash, duplicate, makeAlias, showClipboard,
        search, controlCenter, settings, filesAsIcons, filesAsList, openMusic, openExplorer, openStore,
        closeWindow, minimizeWindow, showDesktop, restart, quit,
    };
    Q_ENUM(Action)

    struct Item
    {
        QString titleKey;
        QKeySequence shortcut;
        Action action;
        bool separatorBefore = false;

        QString title() const;
        // The shortcut as every menu shows it ("Ctrl+Alt+R").
        QString shortcutText() const;
    };

    // explorer is the application's main browser model; it may be null while no browser exists.
    HostCommands(SystemState &system, ExplorerModel *explorer, QObject *parent = nullptr);

    QString menuTitle() const;
    QList<Item> editItems() const;
    // Rows 4 and 5 switch Files' layout while Files is the focused app, else they open Music and Explorer.
    QList<Item> systemItems() const;
    QVariantList menus() const;

    // Actions that belong to subsystems outside the core (edit commands, clipboard history, the
    // layout of Files) and quitting, which the application's lifecycle does, are handed in by the
    // wiring. Until then the row is disabled and its key is
    // left to the focused item.
    void setHandler(Action action, std::function<void()> handler);
    // Closes the selected tab (or the first, when none is selected) of a browser model holding two
    // tabs or more and returns true; returns false, closing nothing, for fewer tabs. Without one,
    // Close Window always closes the window.
    void setTabCloser(std::function<bool(ExplorerModel *)> closer);
    bool isEnabled(Action action) const;
    // Runs the action when it is enabled.
    Q_INVOKABLE void trigger(HostCommands::Action action);

    // Adds one application-wide shortcut per key to the window. A key runs the row that holds it
    // when pressed, so Ctrl+1 follows the focused app; a key whose row is disabled is not taken.
    void mountShortcuts(QWindow *window);
    QList<QShortcut *> shortcuts() const;

Q_SIGNALS:
    // The rows changed: the system table's with the focused app, or a row's handler.
    void itemsChanged();

private:
    void closeFrontWindow();
    void minimizeFrontWindow();
    void triggerShortcut(const QKeySequence &shortcut);
    void updateShortcuts();

    SystemState &m_system;
    ExplorerModel *m_explorer;
    QHash<Action, std::function<void()>> m_handlers;
    std::function<bool(ExplorerModel *)> m_tabCloser;
    QList<QPointer<QShortcut>> m_shortcuts;
};
