#pragma once

#include "Model/Tags/FinderTag.h"

#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The optional parts of a command row; the common command has none of them.
struct MenuButtonOptions
{
    // The keys shown at the row's trailing edge, in key symbols ("⇧⌘N") or Qt's portable
    // text; the row shows them as the platform writes them (ShortcutText). Display only: no key is
    // bound by it.
    std::optional<QString> shortcut = std::nullopt;
    bool checked = false;
    bool enabled = true;
    // A symbol name, or "dot:" followed by a tag's raw value for a colour dot.
    std::optional<QString> icon = std::nullopt;
    // The title is a name (a folder's, a file's) and is shown as it is, never looked up.
    bool plainTitle = false;
};

// One entry of a context menu, menu button or pop-up picker. A plain value: lists are addressed by
// position, and the callables travel with the copies.
struct MenuItem
{
    enum class Kind { button, submenu, tags, separator };

    using ButtonOptions = MenuButtonOptions;

    static MenuItem button(const QString &title, std::function<void()> action, ButtonOptions options = {});
    static MenuItem submenu(const QString &title, QList<MenuItem> items, std::optional<QString> icon = std::nullopt);
    static MenuItem tags(QSet<FinderTag> selected, std::function<void(FinderTag)> toggle);
    static MenuItem separator();

    Kind kind = Kind::separator;
    // A localisation key, or plain text shown as it is when the table has no entry.
    QString title;
    bool plainTitle = false;
    std::optional<QString> shortcut;
    bool checked = false;
    bool enabled = true;
    std::optional<QString> icon;
    std::function<void()> action;
    QList<MenuItem> items;
    QSet<FinderTag> selected;
    std::function<void(FinderTag)> toggle;
};

// How a row draws its icon. A button's "dot:" icon names a tag colour, or draws an empty ring when
// the rest is not exactly a raw value; every other icon, and any submenu icon, is a symbol name.
struct MenuIcon
{
    enum class Form { none, symbol, dot, ring };

    static MenuIcon of(const MenuItem &item);

    Form form = Form::none;
    // The symbol name, or the tag's raw value of a dot.
    QString name;
};

// A list of items as QML carries it: built in C++, handed through QML untouched.
struct MenuItems
{
    Q_GADGET
    QML_VALUE_TYPE(menuItems)
    Q_PROPERTY(int count READ count CONSTANT)

public:
    QList<MenuItem> items;

    int count() const { return int(items.size()); }
};

Q_DECLARE_METATYPE(MenuItems)
