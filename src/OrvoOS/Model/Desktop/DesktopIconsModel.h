#pragma once

#include "Model/Files/FileItem.h"

#include <QAbstractListModel>
#include <QHash>
#include <QPointF>
#include <QSet>
#include <QtQml/qqmlregistration.h>

// The desktop's icons for the icon layer: one row per item of the Desktop folder, with its centre
// and whether it is selected. Moving icons and selecting them tell only the rows that changed.
class DesktopIconsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The desktop folder owns its icons")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        UrlRole = Qt::UserRole + 1,
        NameRole,
        CenterXRole,
        CenterYRole,
        SelectedRole,
        // The item's url for a plain folder, which takes dropped files; empty for every other item.
        DropFolderRole,
    };

    explicit DesktopIconsModel(QObject *parent = nullptr);

    const QList<FileItem> &items() const { return m_items; }
    // Rows that keep their urls in the same order are updated in place; any other change resets.
    void setItems(const QList<FileItem> &items);
    void setCenters(const QHash<QUrl, QPointF> &centers);
    void setSelection(const QSet<QUrl> &selection);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    void changed(qsizetype row, const QList<int> &roles);

    QList<FileItem> m_items;
    QHash<QUrl, QPointF> m_centers;
    QSet<QUrl> m_selection;
};
