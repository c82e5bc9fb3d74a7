/*
 * Serves a list from two callbacks: reset() stores the count and the functions, and data() calls
 * them for one row and one role at a time. No result is kept, so what the callbacks read must be
 * up to date before selectionChanged() or rowsChanged() makes the views ask again.
 */
#include "Apps/Music/Library/LibraryRows.h"

LibraryRows::LibraryRows(QObject *parent)
    : QAbstractListModel(parent)
{
}

void LibraryRows::reset(int count, Row row, Selected selected)
{
    beginResetModel();
    const bool counted = count != m_count;
    m_count = count;
    m_row = std::move(row);
    m_selected = std::move(selected);
    endResetModel();
    // Sent once the reset has closed, so a handler already finds the new rows.
    if (counted)
        Q_EMIT countChanged();
}

void LibraryRows::selectionChanged()
{
    // Without a selection callback the role is constantly false, so there is nothing to read
    // again.
    if (m_count > 0 && m_selected)
        Q_EMIT dataChanged(index(0), index(m_count - 1), {SelectedRole});
}

void LibraryRows::rowsChanged()
{
    if (m_count > 0)
        Q_EMIT dataChanged(index(0), index(m_count - 1), {RowRole});
}

QVariantMap LibraryRows::at(int row) const
{
    return row >= 0 && row < m_count ? m_row(row) : QVariantMap();
}

int LibraryRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QVariant LibraryRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_count)
        return {};
    if (role == RowRole)
        return m_row(index.row());
    if (role == SelectedRole)
        return m_selected ? m_selected(index.row()) : false;
    return {};
}

QHash<int, QByteArray> LibraryRows::roleNames() const
{
    return {{RowRole, "row"}, {SelectedRole, "selected"}};
}
