/*
 * Adds an icon centre and a drop folder to the rows that FileListModel keeps. Centres are held by
 * URL and not by row, so they can be set before the rows they belong to arrive; data finds them
 * through the row's item.
 */
#include "Model/Desktop/DesktopIconsModel.h"

#include <utility>

DesktopIconsModel::DesktopIconsModel(const HostFileSystem &disk, QObject *parent)
    : FileListModel(disk, parent)
{
}

void DesktopIconsModel::setCenters(const QHash<QUrl, QPointF> &centers)
{
    const QHash<QUrl, QPointF> old = std::exchange(m_centers, centers);
    const QList<FileItem> &rows = items();
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const QUrl &url = rows.at(row).url;
        // A URL missing from a map counts as (0, 0). With 100 rows and one moved icon, a single
        // signal goes out.
        if (old.value(url) == m_centers.value(url))
            continue;
        const QModelIndex at = index(int(row));
        Q_EMIT dataChanged(at, at, {CenterXRole, CenterYRole});
    }
}

QVariant DesktopIconsModel::data(const QModelIndex &index, int role) const
{
    if (role != CenterXRole && role != CenterYRole && role != DropFolderRole)
        return FileListModel::data(index, role);
    // Guards at(), which is given the row number without a further check.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FileItem &item = at(index.row());
    if (role == DropFolderRole)
        return item.isDirectory && !item.isPackage ? item.url : QUrl();
    const QPointF center = m_centers.value(item.url);
    return role == CenterXRole ? center.x() : center.y();
}

QHash<int, QByteArray> DesktopIconsModel::roleNames() const
{
    QHash<int, QByteArray> names = FileListModel::roleNames();
    names.insert(CenterXRole, "centerX");
    names.insert(CenterYRole, "centerY");
    names.insert(DropFolderRole, "dropFolder");
    return names;
}

#include "moc_DesktopIconsModel.cpp"
