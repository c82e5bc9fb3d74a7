#include "Model/Desktop/DesktopIconsModel.h"

#include <algorithm>

DesktopIconsModel::DesktopIconsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void DesktopIconsModel::setItems(const QList<FileItem> &items)
{
    const bool sameRows = items.size() == m_items.size()
        && std::equal(items.begin(), items.end(), m_items.begin(),
                      [](const FileItem &a, const FileItem &b) { return a.url == b.url; });
    if (sameRows) {
        for (qsizetype row = 0; row < items.size(); ++row) {
            if (items[row] == m_items[row])
                continue;
            m_items[row] = items[row];
            changed(row, {NameRole, DropFolderRole});
        }
        return;
    }
    beginResetModel();
    m_items = items;
    endResetModel();
    Q_EMIT countChanged();
}

void DesktopIconsModel::setCenters(const QHash<QUrl, QPointF> &centers)
{
    const QHash<QUrl, QPointF> old = std::exchange(m_centers, centers);
    for (qsizetype row = 0; row < m_items.size(); ++row) {
        const QUrl &url = m_items[row].url;
        if (old.value(url) != m_centers.value(url))
            changed(row, {CenterXRole, CenterYRole});
    }
}

void DesktopIconsModel::setSelection(const QSet<QUrl> &selection)
{
    const QSet<QUrl> old = std::exchange(m_selection, selection);
    for (qsizetype row = 0; row < m_items.size(); ++row) {
        const QUrl &url = m_items[row].url;
        if (old.contains(url) != m_selection.contains(url))
            changed(row, {SelectedRole});
    }
}

void DesktopIconsModel::changed(qsizetype row, const QList<int> &roles)
{
    const QModelIndex at = index(int(row));
    Q_EMIT dataChanged(at, at, roles);
}

int DesktopIconsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant DesktopIconsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FileItem &item = m_items[index.row()];
    switch (role) {
    case UrlRole:
        return item.url;
    case NameRole:
        return item.name;
    case CenterXRole:
        return m_centers.value(item.url).x();
    case CenterYRole:
        return m_centers.value(item.url).y();
    case SelectedRole:
        return m_selection.contains(item.url);
    case DropFolderRole:
        return item.isDirectory && !item.isPackage ? item.url : QUrl();
    default:
        return {};
    }
}

QHash<int, QByteArray> DesktopIconsModel::roleNames() const
{
    return {{UrlRole, "url"},         {NameRole, "name"},
            {CenterXRole, "centerX"}, {CenterYRole, "centerY"}, {SelectedRole, "selected"},
            {DropFolderRole, "dropFolder"}};
}

#include "moc_DesktopIconsModel.cpp"
