#pragma once

#include "Model/Browser/BrowserPrefs.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The favourites in their stored order as stable rows: a change of the list, from the page or
// from anywhere else, becomes the removals, insertions, moves and row changes it amounts to, so a
// tile that stays keeps its item (and its icon). Rows: favoriteId, name, address.
class FavoritesListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(BrowserPrefs *prefs READ prefs WRITE setPrefs NOTIFY prefsChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { idRole = Qt::UserRole + 1, nameRole, addressRole };

    explicit FavoritesListModel(QObject *parent = nullptr);

    BrowserPrefs *prefs() const { return m_prefs; }
    void setPrefs(BrowserPrefs *prefs);
    int count() const { return int(m_rows.size()); }
    const QList<Favorite> &rows() const { return m_rows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void prefsChanged();
    void countChanged();

private:
    void sync();

    QPointer<BrowserPrefs> m_prefs;
    QList<Favorite> m_rows;
};
