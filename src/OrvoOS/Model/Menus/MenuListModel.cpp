/*
 * Presents a fixed list of menu items to QML as rows, translating enums, optional texts and tag
 * sets into strings and string lists. Views read rows through data and report choices by row
 * number through activate, toggleTag and submenu, which check the row's kind before acting. The
 * close callback is shared by every nested level, so a choice made deep in a submenu closes the
 * same menu as one at the top.
 */
#include "Model/Menus/MenuListModel.h"

#include "Model/Menus/ShortcutText.h"

#include <QStringList>

namespace {

QString kindName(MenuItem::Kind kind)
{
    switch (kind) {
    case MenuItem::Kind::button: return QStringLiteral("button");
    case MenuItem::Kind::submenu: return QStringLiteral("submenu");
    case MenuItem::Kind::tags: return QStringLiteral("tags");
    case MenuItem::Kind::separator: return QStringLiteral("separator");
    }
    return {};
}

QString formName(MenuIcon::Form form)
{
    switch (form) {
    case MenuIcon::Form::none: return QStringLiteral("none");
    case MenuIcon::Form::symbol: return QStringLiteral("symbol");
    case MenuIcon::Form::dot: return QStringLiteral("dot");
    case MenuIcon::Form::ring: return QStringLiteral("ring");
    }
    return {};
}

} // namespace

MenuListModel::MenuListModel(QList<MenuItem> items, std::function<void()> close, QObject *parent)
    : QAbstractListModel(parent), m_items(std::move(items)), m_close(std::move(close))
{
}

int MenuListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is itself a row, and rows have no children here.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant MenuListModel::data(const QModelIndex &index, int role) const
{
    const MenuItem *item = index.isValid() ? itemAt(index.row()) : nullptr;
    if (!item)
        return {};
    switch (role) {
    case KindRole: return kindName(item->kind);
    case TitleRole: return item->title;
    case PlainTitleRole: return item->plainTitle;
    case ShortcutRole: return item->shortcut ? ShortcutText::native(*item->shortcut) : QString();
    case CheckedRole: return item->checked;
    case EnabledRole: return item->enabled;
    case IconFormRole: return formName(MenuIcon::of(*item).form);
    case IconNameRole: return MenuIcon::of(*item).name;
    case SelectedRole: {
        QStringList raw;
        // Walking allCases rather than the set gives a stable order, since QSet has none.
        for (FinderTag tag : FinderTags::allCases()) {
            if (item->selected.contains(tag))
                raw.append(FinderTags::rawValue(tag));
        }
        return raw;
    }
    }
    return {};
}

QHash<int, QByteArray> MenuListModel::roleNames() const
{
    // EnabledRole is published as "available", so a delegate must ask for that name and not
    // "enabled".
    return {{KindRole, "kind"},         {TitleRole, "title"},       {ShortcutRole, "shortcut"},
            {CheckedRole, "checked"},   {EnabledRole, "available"},   {IconFormRole, "iconForm"},
            {IconNameRole, "iconName"}, {SelectedRole, "selected"},   {PlainTitleRole, "plainTitle"}};
}

void MenuListModel::activate(int row)
{
    const MenuItem *item = itemAt(row);
    if (!item || item->kind != MenuItem::Kind::button || !item->enabled)
        return;
    // Closing may drop this model with its items; the action is kept apart first.
    const std::function<void()> action = item->action;
    // The callback is copied too, because closing may destroy m_close while it is still running.
    // After close() returns, neither members nor item may be touched.
    const std::function<void()> close = m_close;
    if (close)
        close();
    if (action)
        action();
}

void MenuListModel::toggleTag(int row, const QString &raw)
{
    const MenuItem *item = itemAt(row);
    const std::optional<FinderTag> tag = FinderTags::fromRaw(raw);
    if (!item || item->kind != MenuItem::Kind::tags || !tag)
        return;
    // Same order as in activate: toggle, close and the parsed tag are all locals, so they outlast
    // the model.
    const std::function<void(FinderTag)> toggle = item->toggle;
    const std::function<void()> close = m_close;
    if (close)
        close();
    if (toggle)
        toggle(*tag);
}

MenuListModel *MenuListModel::submenu(int row) const
{
    const MenuItem *item = itemAt(row);
    if (!item || item->kind != MenuItem::Kind::submenu)
        return nullptr;
    // Created without a parent, with its own copy of the rows, so it does not depend on this level
    // staying alive.
    return new MenuListModel(item->items, m_close);
}

const MenuItem *MenuListModel::itemAt(int row) const
{
    // Rejects negative and too large rows, so callers need only a null test. The pointer leads
    // into m_items and lasts no longer than the model.
    return row >= 0 && row < m_items.size() ? &m_items[row] : nullptr;
}

#include "moc_MenuListModel.cpp"
