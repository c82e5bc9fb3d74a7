/*
 * Factories fill in only the fields their kind uses and leave the rest at the defaults, and
 * MenuIcon::of later reads kind and icon together to decide how a row draws its icon.
 */
#include "Model/Menus/MenuItem.h"

namespace {

const QString kDotPrefix = QStringLiteral("dot:");

} // namespace

MenuItem MenuItem::button(const QString &title, std::function<void()> action, ButtonOptions options)
{
    MenuItem item;
    item.kind = Kind::button;
    item.title = title;
    item.shortcut = std::move(options.shortcut);
    item.checked = options.checked;
    item.enabled = options.enabled;
    item.icon = std::move(options.icon);
    item.plainTitle = options.plainTitle;
    item.action = std::move(action);
    return item;
}

MenuItem MenuItem::submenu(const QString &title, QList<MenuItem> items, std::optional<QString> icon)
{
    MenuItem item;
    item.kind = Kind::submenu;
    item.title = title;
    item.items = std::move(items);
    item.icon = std::move(icon);
    return item;
}

MenuItem MenuItem::tags(QSet<FinderTag> selected, std::function<void(FinderTag)> toggle)
{
    MenuItem item;
    item.kind = Kind::tags;
    item.selected = std::move(selected);
    item.toggle = std::move(toggle);
    return item;
}

MenuItem MenuItem::separator()
{
    // A default-constructed item already has the separator kind.
    return MenuItem{};
}

MenuIcon MenuIcon::of(const MenuItem &item)
{
    if (!item.icon || (item.kind != MenuItem::Kind::button && item.kind != MenuItem::Kind::submenu))
        return {};
    const QString &icon = *item.icon;
    if (item.kind == MenuItem::Kind::button && icon.startsWith(kDotPrefix)) {
        const QString raw = icon.mid(kDotPrefix.size());
        // "dot:Red" leaves "Red" after the four-character prefix: a known raw value gives a dot of
        // that name, anything else a ring with no name. A submenu icon with the same prefix skips
        // this and stays a symbol.
        if (FinderTags::fromRaw(raw))
            return {Form::dot, raw};
        return {Form::ring, {}};
    }
    return {Form::symbol, icon};
}

#include "moc_MenuItem.cpp"
