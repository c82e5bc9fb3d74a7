#pragma once

#include "Model/Files/FileListModel.h"

#include <QHash>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

// The desktop's icons for the icon layer: one row per icon drawn, with its centre, whether it is
// selected and, for a plain folder, the folder that takes dropped files. A new list changes only
// the rows that differ, as in Files; moving icons and selecting them tell only the rows that changed.
class DesktopIconsModel : public FileListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The desktop folder owns its icons")

public:
    enum IconRole {
        CenterXRole = TitleRole + 1,
        CenterYRole,
        // The item's url for a plain folder, which takes dropped files; empty for every other item.
        DropFolderRole,
    };

    explicit DesktopIconsModel(const HostFileSystem &disk, QObject *parent = nullptr);

    void setCenters(const QHash<QUrl, QPointF> &centers);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QHash<QUrl, QPointF> m_centers;
};
