#include "Model/Files/FileListModel.h"

#include <QIcon>
#include <QMimeDatabase>

FileListModel::FileListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void FileListModel::setItems(const QList<FileItem> &items)
{
    if (items == m_items)
        return;
    const int oldCount = int(m_items.size());
    if (!applyAsEdits(items)) {
        beginResetModel();
        m_items = items;
        endResetModel();
    }
    if (oldCount != int(m_items.size()))
        Q_EMIT countChanged();
}

// Turns the change into removals, insertions and data changes when the rows both lists share keep
// their relative order (always so for two sorted listings of one folder); false otherwise.
bool FileListModel::applyAsEdits(const QList<FileItem> &items)
{
    if (m_items.isEmpty() || items.isEmpty())
        return false;
    QHash<QUrl, qsizetype> newIndex;
    newIndex.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        newIndex.insert(items.at(i).url, i);
    if (newIndex.size() != items.size())
        return false; // duplicate identities: no row mapping exists
    qsizetype lastShared = -1;
    qsizetype shared = 0;
    for (const FileItem &item : std::as_const(m_items)) {
        const auto it = newIndex.constFind(item.url);
        if (it == newIndex.constEnd())
            continue;
        if (*it < lastShared)
            return false;
        lastShared = *it;
        ++shared;
    }
    if (shared == 0)
        return false;

    // Removals from the back, so earlier row numbers stay valid.
    for (qsizetype row = m_items.size() - 1; row >= 0;) {
        if (newIndex.contains(m_items.at(row).url)) {
            --row;
            continue;
        }
        qsizetype first = row;
        while (first > 0 && !newIndex.contains(m_items.at(first - 1).url))
            --first;
        beginRemoveRows({}, int(first), int(row));
        m_items.remove(first, row - first + 1);
        endRemoveRows();
        row = first - 1;
    }
    // Now m_items holds the shared rows in the new order; insert the new ones in runs.
    for (qsizetype row = 0; row < items.size();) {
        if (row < m_items.size() && m_items.at(row).url == items.at(row).url) {
            if (!(m_items.at(row) == items.at(row))) {
                m_items[row] = items.at(row);
                const QModelIndex changed = index(int(row));
                Q_EMIT dataChanged(changed, changed);
            }
            ++row;
            continue;
        }
        const bool sharedFollows = row < m_items.size();
        const QUrl next = sharedFollows ? m_items.at(row).url : QUrl();
        qsizetype end = row;
        while (end < items.size() && !(sharedFollows && items.at(end).url == next))
            ++end;
        beginInsertRows({}, int(row), int(end - 1));
        m_items.insert(row, end - row, FileItem());
        std::copy(items.begin() + row, items.begin() + end, m_items.begin() + row);
        endInsertRows();
        row = end;
    }
    return true;
}

void FileListModel::setSelection(const QSet<QUrl> &selection)
{
    if (selection == m_selection)
        return;
    const QSet<QUrl> changed = (selection - m_selection) + (m_selection - selection);
    m_selection = selection;
    for (qsizetype row = 0; row < m_items.size(); ++row) {
        if (changed.contains(m_items.at(row).url)) {
            const QModelIndex i = index(int(row));
            Q_EMIT dataChanged(i, i, {SelectedRole});
        }
    }
}

int FileListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant FileListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FileItem &item = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return item.name;
    case UrlRole:
        return item.url;
    case PathRole:
        return item.url.isLocalFile() ? item.url.toLocalFile() : QString();
    case IsDirectoryRole:
        return item.isDirectory;
    case IsPackageRole:
        return item.isPackage;
    case SizeRole:
        return item.size ? QVariant(*item.size) : QVariant();
    case ModifiedRole:
        return item.modified ? QVariant(*item.modified) : QVariant();
    case KindRole:
        return item.kind;
    case IconNameRole:
        return iconName(item);
    case AppRole: {
        const auto app = item.app();
        return app ? AppIDs::rawValue(*app) : QString();
    }
    case SelectedRole:
        return m_selection.contains(item.url);
    case ItemRole:
        return QVariant::fromValue(item);
    }
    return {};
}

QHash<int, QByteArray> FileListModel::roleNames() const
{
    return {
        {UrlRole, "url"},
        {PathRole, "path"},
        {NameRole, "name"},
        {IsDirectoryRole, "isDirectory"},
        {IsPackageRole, "isPackage"},
        {SizeRole, "size"},
        {ModifiedRole, "modified"},
        {KindRole, "kind"},
        {IconNameRole, "iconName"},
        {AppRole, "app"},
        {SelectedRole, "selected"},
        {ItemRole, "item"},
    };
}

FileItem FileListModel::get(int row) const
{
    return row >= 0 && row < m_items.size() ? m_items.at(row) : FileItem();
}

int FileListModel::indexOf(const QUrl &url) const
{
    for (qsizetype row = 0; row < m_items.size(); ++row) {
        if (m_items.at(row).url == url)
            return int(row);
    }
    return -1;
}

QString FileListModel::iconName(const FileItem &item)
{
    if (item.app())
        return QStringLiteral("application-x-executable");
    if (item.isDirectory)
        return QStringLiteral("folder");
    static const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(item.name, QMimeDatabase::MatchExtension);
    const QString specific = type.iconName();
    return QIcon::hasThemeIcon(specific) ? specific : type.genericIconName();
}
