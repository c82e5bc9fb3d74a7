/*
 * Mirrors the favorites of a BrowserPrefs in a row list of its own and reports each difference as
 * a row signal. Both setPrefs and favoritesChanged lead to sync, which edits the rows step by step
 * until they equal the stored list. Reads go to the mirror, not to the preferences, so views see
 * rows that match the signals sent so far.
 */
#include "Apps/Explorer/Favorites/FavoritesListModel.h"

#include <QSet>

FavoritesListModel::FavoritesListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void FavoritesListModel::setPrefs(BrowserPrefs *prefs)
{
    if (m_prefs == prefs)
        return;
    if (m_prefs)
        m_prefs->disconnect(this);
    m_prefs = prefs;
    if (m_prefs)
        connect(m_prefs, &BrowserPrefs::favoritesChanged, this, &FavoritesListModel::sync);
    Q_EMIT prefsChanged();
    sync();
}

void FavoritesListModel::sync()
{
    // Without preferences the target is empty, so the rows are all removed.
    const QList<Favorite> target = m_prefs ? m_prefs->favorites() : QList<Favorite>();
    const int before = count();
    QSet<QUuid> kept;
    for (const Favorite &favorite : target)
        kept.insert(favorite.id);
    // From the bottom up, so a removal does not shift the rows still to be checked.
    for (int row = count() - 1; row >= 0; --row) {
        if (kept.contains(m_rows.at(row).id))
            continue;
        beginRemoveRows(QModelIndex(), row, row);
        m_rows.removeAt(row);
        endRemoveRows();
    }
    // The list may hold one id twice (a hand-edited file); each element is its own row.
    for (int row = 0; row < target.size(); ++row) {
        const Favorite &wanted = target.at(row);
        int found = -1;
        // Rows above this one are settled, so the search starts here. With rows A B C and target C
        // A B, C is found at 2 and moved to 0, after which A and B already match.
        for (int i = row; i < count(); ++i) {
            if (m_rows.at(i).id == wanted.id) {
                found = i;
                break;
            }
        }
        if (found < 0) {
            beginInsertRows(QModelIndex(), row, row);
            m_rows.insert(row, wanted);
            endInsertRows();
            continue;
        }
        if (found != row) {
            beginMoveRows(QModelIndex(), found, found, QModelIndex(), row);
            m_rows.move(found, row);
            endMoveRows();
        }
        if (!(m_rows.at(row) == wanted)) {
            m_rows[row] = wanted;
            Q_EMIT dataChanged(index(row), index(row), {nameRole, addressRole});
        }
    }
    // Surplus duplicates end up here: with rows A A and target A, both survive the removal pass
    // because the id is still wanted, and the second is cut.
    if (count() > target.size()) {
        beginRemoveRows(QModelIndex(), int(target.size()), count() - 1);
        m_rows.resize(target.size());
        endRemoveRows();
    }
    if (count() != before)
        Q_EMIT countChanged();
}

int FavoritesListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant FavoritesListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Favorite &favorite = m_rows.at(index.row());
    switch (role) {
    case idRole:
        return favorite.id.toString(QUuid::WithoutBraces);
    case nameRole:
        return favorite.name;
    case addressRole:
        return favorite.url;
    default:
        return {};
    }
}

QHash<int, QByteArray> FavoritesListModel::roleNames() const
{
    return {{idRole, "favoriteId"}, {nameRole, "name"}, {addressRole, "address"}};
}

#include "moc_FavoritesListModel.cpp"
