#pragma once

#include "Model/Files/FileItem.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The rows of the file panel's list: the shown entries with what each row draws. Texts are made
// when a view asks for a row, so a folder of many thousand entries costs only the rows on screen.
// A change of the selection signals only the rows whose look changed and their neighbours, whose
// joins follow them.
class PickerEntryList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows are made by the file panel")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        UrlRole = Qt::UserRole + 1,
        NameRole,
        IsFolderRole,
        SizeTextRole,
        KindRole,
        DateTextRole,
        SelectableRole,
        OnRole,
        JoinsAboveRole,
        JoinsBelowRole,
    };
    Q_ENUM(Role)

    using SizeText = std::function<QString(qint64 bytes)>;
    using DateText = std::function<QString(const QDateTime &date)>;

    PickerEntryList(SizeText sizeText, DateText dateText, QObject *parent = nullptr);

    const QList<FileItem> &entries() const { return m_entries; }
    // New rows; selectable and on hold one flag per entry.
    void setEntries(const QList<FileItem> &entries, const QList<bool> &selectable, const QList<bool> &on);
    // Which rows show as selected, one flag per row.
    void setOn(const QList<bool> &on);
    bool isOn(int row) const { return m_on.value(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE int indexOf(const QUrl &url) const;

Q_SIGNALS:
    void countChanged();

private:
    SizeText m_sizeText;
    DateText m_dateText;
    QList<FileItem> m_entries;
    QList<bool> m_selectable;
    QList<bool> m_on;
};
