/*
 * Turns two tables of commands into menu rows, application-wide shortcuts and actions. The tables
 * are rebuilt on each call, so they follow the focused app without any cached copy. A key press
 * goes from its QShortcut to the row that holds the key at that moment, and from there to trigger,
 * which either runs a handler given from outside or acts on the system state itself. Whenever the
 * focused app or a handler changes, the shortcuts are switched on or off first and itemsChanged is
 * sent after that.
 */
#include "App/HostCommands.h"

#include "Model/Browser/BrowserWindows.h"
#include "Model/Menus/ShortcutText.h"
#include "Model/SystemState/SystemState.h"
#include "Core/Localization/Localization.h"

#include <QShortcut>
#include <QWindow>

#include <algorithm>

namespace {

using Action = HostCommands::Action;
using Item = HostCommands::Item;

// Shared by menuTitle and menus, so both name the system table by the same key.
const QString kSystemMenuKey = QStringLiteral("OrvoOS");

// Command is Ctrl, Option is Alt, Control is Meta.
QKeySequence keys(QKeyCombination combination)
{
    return QKeySequence(combination);
}

// Splits the actions in two: those listed here work only through a handler from setHandler, while
// the others are carried out in trigger's switch and count as always enabled. A new action needs a
// place in one of the two, or its row looks enabled and does nothing.
bool isExternal(Action action)
{
    switch (action) {
    case Action::cut: case Action::copy: case Action::paste: case Action::pasteMove: case Action::selectAll:
    case Action::moveToTrash: case Action::duplicate: case Action::makeAlias: case Action::showClipboard:
    case Action::filesAsIcons: case Action::filesAsList: case Action::quit:
        return true;
    default:
        return false;
    }
}

} // namespace

QString HostCommands::Item::title() const
{
    return L(titleKey);
}

QString HostCommands::Item::shortcutText() const
{
    return ShortcutText::native(shortcut);
}

HostCommands::HostCommands(SystemState &system, ExplorerModel *explorer, QObject *parent)
    : QObject(parent)
    , m_system(system)
    , m_explorer(explorer)
{
    // A focus change can swap what Ctrl+1 and Ctrl+2 stand for, and with it whether those keys are
    // enabled, so the shortcuts are checked again before the menu is told to reload.
    connect(&m_system.windows(), &WindowTable::focusedAppChanged, this, [this] {
        updateShortcuts();
        Q_EMIT itemsChanged();
    });
}

QString HostCommands::menuTitle() const
{
    return L(kSystemMenuKey);
}

QList<Item> HostCommands::editItems() const
{
    return {
        {textKey(QStringLiteral("Cut")), keys(Qt::CTRL | Qt::Key_X), Action::cut},
        {textKey(QStringLiteral("Copy")), keys(Qt::CTRL | Qt::Key_C), Action::copy},
        {textKey(QStringLiteral("Paste")), keys(Qt::CTRL | Qt::Key_V), Action::paste},
        {textKey(QStringLiteral("Move Item Here")), keys(Qt::ALT | Qt::CTRL | Qt::Key_V), Action::pasteMove},
        {textKey(QStringLiteral("Select All")), keys(Qt::CTRL | Qt::Key_A), Action::selectAll},
        {textKey(QStringLiteral("Move to Trash")), keys(Qt::CTRL | Qt::Key_Backspace), Action::moveToTrash},
        {textKey(QStringLiteral("Duplicate")), keys(Qt::CTRL | Qt::Key_D), Action::duplicate, true},
        {textKey(QStringLiteral("Make Alias")), keys(Qt::META | Qt::CTRL | Qt::Key_A), Action::makeAlias},
        {textKey(QStringLiteral("Show Clipboard")), keys(Qt::SHIFT | Qt::CTRL | Qt::Key_V), Action::showClipboard, true},
    };
}

QList<Item> HostCommands::systemItems() const
{
    // Both swapped rows use this one reading, so they cannot disagree. With Files focused, Ctrl+1
    // means "as Icons" and Ctrl+2 "as List"; otherwise they open Music and Explorer.
    const bool files = m_system.windows().focusedApp() == AppID::files;
    return {
        {textKey(QStringLiteral("Search")), keys(Qt::CTRL | Qt::Key_K), Action::search},
        {textKey(QStringLiteral("Control Center")), keys(Qt::ALT | Qt::CTRL | Qt::Key_C), Action::controlCenter},
        {textKey(QStringLiteral("Settings…")), keys(Qt::CTRL | Qt::Key_Comma), Action::settings, true},
        files ? Item{textKey(QStringLiteral("as Icons")), keys(Qt::CTRL | Qt::Key_1), Action::filesAsIcons}
              : Item{textKey(QStringLiteral("Music")), keys(Qt::CTRL | Qt::Key_1), Action::openMusic},
        files ? Item{textKey(QStringLiteral("as List")), keys(Qt::CTRL | Qt::Key_2), Action::filesAsList}
              : Item{textKey(QStringLiteral("Explorer")), keys(Qt::CTRL | Qt::Key_2), Action::openExplorer},
        {textKey(QStringLiteral("Bazaro")), keys(Qt::CTRL | Qt::Key_3), Action::openStore},
        {textKey(QStringLiteral("Close Window")), keys(Qt::CTRL | Qt::Key_W), Action::closeWindow, true},
        {textKey(QStringLiteral("Minimize Window")), keys(Qt::CTRL | Qt::Key_M), Action::minimizeWindow},
        {textKey(QStringLiteral("Show Desktop")), keys(Qt::ALT | Qt::CTRL | Qt::Key_D), Action::showDesktop},
        {textKey(QStringLiteral("Restart OrvoOS")), keys(Qt::ALT | Qt::CTRL | Qt::Key_R), Action::restart, true},
        // The host application's own Quit, which the host's application menu would hold.
        {textKey(QStringLiteral("Quit OrvoOS")), keys(Qt::CTRL | Qt::Key_Q), Action::quit},
    };
}

QVariantList HostCommands::menus() const
{
    // Each row becomes a plain map that QML can read. It carries the untranslated title key, and
    // the action as an integer.
    const auto menu = [this](const QString &titleKey, const QList<Item> &items) {
        QVariantList rows;
        for (const Item &item : items) {
            rows.append(QVariantMap{
                {QStringLiteral("titleKey"), item.titleKey},
                {QStringLiteral("shortcut"), item.shortcutText()},
                {QStringLiteral("action"), int(item.action)},
                {QStringLiteral("enabled"), isEnabled(item.action)},
                {QStringLiteral("separatorBefore"), item.separatorBefore},
            });
        }
        return QVariantMap{{QStringLiteral("titleKey"), titleKey}, {QStringLiteral("rows"), rows}};
    };
    return {menu(QStringLiteral("Edit"), editItems()), menu(kSystemMenuKey, systemItems())};
}

void HostCommands::setHandler(Action action, std::function<void()> handler)
{
    // An empty function takes the handler away, which disables the row again. Empty functions are
    // therefore never stored, and isEnabled needs only to look for the key.
    if (handler)
        m_handlers.insert(action, std::move(handler));
    else
        m_handlers.remove(action);
    updateShortcuts();
    Q_EMIT itemsChanged();
}

void HostCommands::setTabCloser(std::function<bool(ExplorerModel *)> closer)
{
    m_tabCloser = std::move(closer);
}

bool HostCommands::isEnabled(Action action) const
{
    return !isExternal(action) || m_handlers.contains(action);
}

void HostCommands::trigger(Action action)
{
    if (isExternal(action)) {
        // With no handler set the call quietly does nothing, so a caller need not ask isEnabled
        // first.
        if (const auto handler = m_handlers.constFind(action); handler != m_handlers.cend())
            (*handler)();
        return;
    }
    switch (action) {
    case Action::search: m_system.overlays().toggleSpotlight(); break;
    case Action::controlCenter: m_system.overlays().toggleControlCenter(); break;
    case Action::settings: m_system.windows().open(AppID::settings); break;
    case Action::openMusic: m_system.windows().open(AppID::music); break;
    case Action::openExplorer: m_system.windows().open(AppID::explorer); break;
    case Action::openStore: m_system.windows().open(AppID::appStore); break;
    case Action::closeWindow: closeFrontWindow(); break;
    case Action::minimizeWindow: minimizeFrontWindow(); break;
    case Action::showDesktop: m_system.windows().goHome(); break;
    case Action::restart: m_system.restart(); break;
    default: break;
    }
}

void HostCommands::closeFrontWindow()
{
    const std::optional<WindowKey> key = m_system.windows().frontWindow();
    if (!key)
        return;
    // Explorer's browser windows close a tab first; its settings window, a picker or another app's
    // window closes outright.
    const bool tabbed = key->kind() == WindowKey::Kind::browser
                     || (key->kind() == WindowKey::Kind::app && key->owner() == AppID::explorer);
    // The model stays null for a window without tabs, and may be null for a tabbed one; either way
    // the window itself is closed.
    ExplorerModel *model = tabbed ? BrowserWindows::shownModel(m_system.windows(), *key, m_explorer) : nullptr;
    // A true result means a tab was closed and the window must stay. With two tabs, the first
    // Close Window removes one and the next closes the window.
    if (model && m_tabCloser && m_tabCloser(model))
        return;
    m_system.windows().close(*key);
}

void HostCommands::minimizeFrontWindow()
{
    if (const std::optional<WindowKey> key = m_system.windows().frontWindow())
        m_system.windows().minimize(*key);
}

void HostCommands::triggerShortcut(const QKeySequence &shortcut)
{
    // The tables are read afresh at the key press, since the row behind a key may have changed
    // since mounting. The edit table is searched first and the first match ends the search.
    for (const QList<Item> &table : {editItems(), systemItems()}) {
        for (const Item &item : table) {
            if (item.shortcut == shortcut) {
                trigger(item.action);
                return;
            }
        }
    }
}

void HostCommands::mountShortcuts(QWindow *window)
{
    QList<QKeySequence> mounted;
    for (const QList<Item> &table : {editItems(), systemItems()}) {
        for (const Item &item : table) {
            // Two enabled shortcuts with the same key are ambiguous to Qt, which then does not
            // emit activated, so each key is mounted just once.
            if (mounted.contains(item.shortcut))
                continue;
            mounted.append(item.shortcut);
            // The window is the parent and deletes the shortcut with itself. The list keeps a
            // QPointer, which turns null at that point.
            auto *shortcut = new QShortcut(item.shortcut, window);
            shortcut->setContext(Qt::ApplicationShortcut);
            // Only the key is captured, not the action, so that the action is looked up anew at
            // each press.
            connect(shortcut, &QShortcut::activated, this,
                    [this, sequence = item.shortcut] { triggerShortcut(sequence); });
            m_shortcuts.append(shortcut);
        }
    }
    updateShortcuts();
}

QList<QShortcut *> HostCommands::shortcuts() const
{
    QList<QShortcut *> list;
    for (const QPointer<QShortcut> &shortcut : m_shortcuts) {
        if (shortcut)
            list.append(shortcut);
    }
    return list;
}

// A mounted key is enabled when some current row holds it and that row's action is enabled. For
// example, when Files gains focus and filesAsIcons has no handler, Ctrl+1 is switched off; it
// comes back when another app is focused, because openMusic needs no handler.
void HostCommands::updateShortcuts()
{
    const QList<Item> rows = editItems() + systemItems();
    for (QShortcut *shortcut : shortcuts()) {
        const bool enabled = std::any_of(rows.begin(), rows.end(), [&](const Item &item) {
            return item.shortcut == shortcut->key() && isEnabled(item.action);
        });
        shortcut->setEnabled(enabled);
    }
}

#include "moc_HostCommands.cpp"
