#pragma once

#include "Model/SystemState/SystemState.h"
#include "Model/SystemState/WindowKey.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The windows of the window layer: one row per key of the z-order that has a window, kept in the
// order the windows appeared so that raising a window changes only its stacking index and never
// rebuilds its view.
class WindowLayerModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SystemState *system READ system WRITE setSystem NOTIFY systemChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(QString frontWindow READ frontWindowKey NOTIFY frontWindowChanged)

public:
    enum Role { WindowKeyRole = Qt::UserRole + 1, StackIndexRole, IsFrontRole };

    explicit WindowLayerModel(QObject *parent = nullptr);

    SystemState *system() const { return m_system; }
    void setSystem(SystemState *system);

    // The window table's front-most window.
    QString frontWindowKey() const { return m_front ? m_front->toString() : QString(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void systemChanged();
    void countChanged();
    void frontWindowChanged();

private:
    void sync();
    int stackIndex(const WindowKey &key) const;

    QPointer<SystemState> m_system;
    QList<WindowKey> m_rows;
    QList<WindowKey> m_order;
    std::optional<WindowKey> m_front;
};
