#pragma once

#include "Model/Files/FileItem.h"

#include <QAbstractListModel>
#include <QSet>
#include <QtQml/qqmlregistration.h>

// A list of FileItems for QML views. Roles are computed when a view asks for them, so a folder of
// many thousand entries costs no more than the rows on screen. Replacing the list with one that
// keeps the order of the rows both share (a reload of the same folder) removes and inserts only
// the runs of rows that changed, in one pass over both lists, so views keep their scroll position
// and delegates. A change of very many separate runs is a reset instead: views take a reset at
// once, while each run would cost them in proportion to the runs before it.
class FileListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lists are made by the models that own them")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        UrlRole = Qt::UserRole + 1,
        PathRole,
        NameRole,
        IsDirectoryRole,
        IsPackageRole,
        SizeRole,
        ModifiedRole,
        KindRole,
        IconNameRole,
        AppRole,
        SelectedRole,
        ItemRole,
    };
    Q_ENUM(Role)

    // More separate runs of removed or inserted rows than this make a reset.
    static constexpr qsizetype kMaxRuns = 64;

    explicit FileListModel(QObject *parent = nullptr);

    const QList<FileItem> &items() const { return m_items; }
    void setItems(const QList<FileItem> &items);
    void setSelection(const QSet<QUrl> &selection);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE FileItem get(int row) const;
    Q_INVOKABLE int indexOf(const QUrl &url) const;

    // The freedesktop icon name for an item: the folder icon, an app's own, or its type's.
    static QString iconName(const FileItem &item);

Q_SIGNALS:
    void countChanged();

private:
    bool applyAsEdits(const QList<FileItem> &items);
    const FileItem &at(qsizetype row) const;

    QList<FileItem> m_items;
    QSet<QUrl> m_selection;
    // While edits are applied, the rows are m_done followed by m_items from m_next on.
    bool m_editing = false;
    QList<FileItem> m_done;
    qsizetype m_next = 0;
};
