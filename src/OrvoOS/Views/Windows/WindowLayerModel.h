#pragma once

#include "Core/Clock/Clock.h"
#include "Model/SystemState/SystemState.h"
#include "Model/SystemState/WindowKey.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The windows of the window layer: one row per key of the z-order that has a window, kept in the
// order the windows appeared so that raising a window changes only its stacking index and never
// rebuilds its view. A window other than an app's main window that leaves the table keeps its row,
// marked closing, where it stood in the stack until its close effect has run (its appearance's
// close spring, timed on the clock the view hands it; without one the row goes at once); one that comes back meanwhile is no longer closing.
class WindowLayerModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SystemState *system READ system WRITE setSystem NOTIFY systemChanged)
    Q_PROPERTY(Clock *clock READ clock WRITE setClock NOTIFY clockChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(QString frontWindow READ frontWindowKey NOTIFY frontWindowChanged)

public:
    enum Role { WindowKeyRole = Qt::UserRole + 1, StackIndexRole, IsFrontRole, ClosingRole };

    explicit WindowLayerModel(QObject *parent = nullptr);

    Clock *clock() const { return m_clock; }
    void setClock(Clock *clock);

    SystemState *system() const { return m_system; }
    void setSystem(SystemState *system);

    // The window table's front-most window.
    QString frontWindowKey() const { return m_front ? m_front->toString() : QString(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void systemChanged();
    void clockChanged();
    void countChanged();
    void frontWindowChanged();

private:
    void sync();
    void startClosing(const WindowKey &key);
    bool isClosing(const WindowKey &key) const;
    void removeRow(const WindowKey &key);
    int stackIndex(const WindowKey &key) const;

    QPointer<Clock> m_clock;
    QPointer<SystemState> m_system;
    QList<WindowKey> m_rows;
    // Back to front: the windows of the z-order, each closing one just above the window it stood on.
    QList<WindowKey> m_order;
    struct Closing {
        WindowKey key;
        // The window it stood on; none for the back-most.
        std::optional<WindowKey> below;
        Scheduled removal;
    };
    // In the order they began to close.
    QList<Closing> m_closing;
    std::optional<WindowKey> m_front;
};
