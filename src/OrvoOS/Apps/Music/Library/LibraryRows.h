#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <functional>

// Rows a Library list draws, made when a delegate asks, so a long list costs only what is on
// screen. "row" is the row's map; "selected" is asked separately, so a change of the selection
// updates one role without rebuilding a row.
class LibraryRows : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A Library page makes its rows")

    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using Row = std::function<QVariantMap(int)>;
    using Selected = std::function<bool(int)>;

    explicit LibraryRows(QObject *parent = nullptr);

    int count() const { return m_count; }
    void reset(int count, Row row, Selected selected = {});
    // The selection changed: every row's "selected" role is read again.
    void selectionChanged();
    // Something a row shows changed: the rows on screen are made again, the list stays.
    void rowsChanged();
    Q_INVOKABLE QVariantMap at(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    enum Role { RowRole = Qt::UserRole + 1, SelectedRole };

    int m_count = 0;
    Row m_row;
    Selected m_selected;
};
