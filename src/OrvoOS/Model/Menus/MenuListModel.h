#pragma once

#include "Model/Menus/MenuItem.h"

#include <QAbstractListModel>
#include <QHash>
#include <QtQml/qqmlregistration.h>

#include <functional>

// One level of an open menu, as rows for QML. Choosing a command or a tag colour closes the whole
// menu first and then runs the choice, so the menu is gone before the command acts.
class MenuListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Menus come from ContextMenuCenter")

public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        TitleRole,
        ShortcutRole,
        CheckedRole,
        EnabledRole,
        // "none", "symbol", "dot" or "ring"; iconName is the symbol or the dot's raw value.
        IconFormRole,
        IconNameRole,
        // The raw values of the chosen colours of a tags row.
        SelectedRole,
        // Whether the title is shown as it is rather than looked up.
        PlainTitleRole,
    };

    MenuListModel(QList<MenuItem> items, std::function<void()> close, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Runs an enabled command: closes the menu, then its action. Anything else is ignored.
    Q_INVOKABLE void activate(int row);
    // Closes the menu, then hands the colour to the tags row's toggle.
    Q_INVOKABLE void toggleTag(int row, const QString &raw);
    // The nested list of a submenu row, closing the same menu; null for any other row. The model
    // belongs to the caller.
    Q_INVOKABLE MenuListModel *submenu(int row) const;

private:
    const MenuItem *itemAt(int row) const;

    QList<MenuItem> m_items;
    std::function<void()> m_close;
};
