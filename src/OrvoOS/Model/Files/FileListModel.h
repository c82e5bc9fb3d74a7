#pragma once

#include "Model/Files/FileItem.h"
#include "Core/WorkScheduler/RunningWork.h"

#include <QAbstractListModel>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <vector>

class HostFileSystem;

// A list of FileItems for QML views. Roles are computed when a view asks for them, so a folder of
// many thousand entries costs no more than the rows on screen. An item listed without its kind is
// typed when a view first asks for it, on a worker: the kind is empty until then, and its row
// tells of the change. Replacing the list with one that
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
        // The name as shown (FileListing::shownName).
        TitleRole,
    };
    Q_ENUM(Role)

    // More separate runs of removed or inserted rows than this make a reset.
    static constexpr qsizetype kMaxRuns = 64;

    // How the rows become another list, worked out on any thread: what to do with each row, or a
    // reset. It applies only to the rows of the version it was worked out for.
    struct Edits
    {
        quint64 version = ~quint64(0); // none by default: worked out again when applied
        bool equal = false;
        bool reset = true;
        std::vector<qsizetype> target; // where each row goes, -1 for one removed
    };

    // Types rows off the disk, which outlives the model's workers.
    explicit FileListModel(const HostFileSystem &disk, QObject *parent = nullptr);

    const QList<FileItem> &items() const { return m_items; }
    // Bumped by every change of the rows.
    quint64 version() const { return m_version; }
    void setItems(const QList<FileItem> &items);
    // As setItems, with edits worked out elsewhere; they are worked out again here when the rows
    // changed since.
    void setItems(const QList<FileItem> &items, const Edits &edits);
    // Works out the edits from the rows of one version to a new list. Linear in both; any thread.
    static Edits edits(const QList<FileItem> &from, quint64 version, const QList<FileItem> &to);
    void setSelection(const QSet<QUrl> &selection);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The item with its kind when that is known.
    Q_INVOKABLE FileItem get(int row) const;
    Q_INVOKABLE int indexOf(const QUrl &url) const;

    // The freedesktop icon name for an item: the folder icon, an app's own, or its type's.
    static QString iconName(const FileItem &item);

Q_SIGNALS:
    void countChanged();

protected:
    // The row's item, also while edits are applied.
    const FileItem &at(qsizetype row) const;

private:
    void apply(const QList<FileItem> &items, const std::vector<qsizetype> &target);
    static bool mapRows(const QList<FileItem> &from, const QList<FileItem> &to, std::vector<qsizetype> &target);
    // The item's kind; asks for it when it is not known yet.
    QString kindOf(const FileItem &item, qsizetype row) const;
    void typeWaiting();
    void typed(const QHash<QUrl, QString> &kinds);

    QList<FileItem> m_items;
    quint64 m_version = 0;
    QSet<QUrl> m_selection;
    // While edits are applied, the rows are m_done followed by m_items from m_next on.
    bool m_editing = false;
    QList<FileItem> m_done;
    qsizetype m_next = 0;
    // Kinds typed on a worker, by item; the items asked for and the row each was last seen at.
    const HostFileSystem &m_disk;
    mutable QHash<QUrl, QString> m_kinds;
    mutable QHash<QUrl, qsizetype> m_kindsWaiting;
    QHash<QUrl, qsizetype> m_kindsTyping;
    // The kinds are read from the disk, which outlives this model only.
    RunningWork m_lookups;
};
