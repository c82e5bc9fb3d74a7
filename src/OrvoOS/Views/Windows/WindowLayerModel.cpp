/*
 * Mirrors the system's window table as list rows and keeps a separate stacking order beside them.
 * Each change signal of the table leads to sync, which compares the live windows with the rows,
 * starts or cancels closings, appends new rows and then rebuilds the order and the front window. A
 * closing row is removed by a timer on the clock, whose callback runs sync again so that the order
 * forgets the window too.
 */
#include "Views/Windows/WindowLayerModel.h"

#include "Core/Motion/Motion.h"
#include "Core/Properties/AssignChanged.h"
#include "Model/SystemState/SystemState.h"
#include "Views/Windows/WindowAppearance.h"

#include <algorithm>

WindowLayerModel::WindowLayerModel(QObject *parent) : QAbstractListModel(parent) {}

void WindowLayerModel::setSystem(SystemState *system)
{
    if (m_system == system)
        return;
    if (m_system)
        disconnect(&m_system->windows(), nullptr, this, nullptr);
    m_system = system;
    if (system) {
        const WindowTable *windows = &system->windows();
        connect(windows, &WindowTable::windowsChanged, this, &WindowLayerModel::sync);
        connect(windows, &WindowTable::zOrderChanged, this, &WindowLayerModel::sync);
        connect(windows, &WindowTable::windowChanged, this, &WindowLayerModel::sync);
        connect(windows, &WindowTable::desktopActiveChanged, this, &WindowLayerModel::sync);
    }
    Q_EMIT systemChanged();
    sync();
}

void WindowLayerModel::setClock(Clock *clock)
{
    // No sync is needed here: the clock is read only when a window leaves the table.
    if (assignChanged(m_clock, clock))
        Q_EMIT clockChanged();
}

int WindowLayerModel::stackIndex(const WindowKey &key) const
{
    return int(m_order.indexOf(key));
}

bool WindowLayerModel::isClosing(const WindowKey &key) const
{
    return std::any_of(m_closing.cbegin(), m_closing.cend(), [&](const Closing &c) { return c.key == key; });
}

void WindowLayerModel::startClosing(const WindowKey &key)
{
    const qsizetype at = m_order.indexOf(key);
    // The neighbour comes from m_order as the last sync left it, when the window was still in the
    // stack. Index 0 (the back-most) and -1 (not in the stack) both give no neighbour.
    Closing closing{key, at > 0 ? std::optional(m_order.at(at - 1)) : std::nullopt, {}};
    const Spring spring = WindowAppearance::closeSpring();
    // Needs a clock, which sync checks before it calls this.
    closing.removal = clock()->after(Motion::duration(spring.response, spring.damping), this, [this, key] {
        m_closing.removeIf([&](const Closing &c) { return c.key == key; });
        removeRow(key);
        sync();
    });
    m_closing.append(std::move(closing));
    const int row = int(m_rows.indexOf(key));
    Q_EMIT dataChanged(index(row), index(row), {ClosingRole});
}

void WindowLayerModel::removeRow(const WindowKey &key)
{
    const int row = int(m_rows.indexOf(key));
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    Q_EMIT countChanged();
}

void WindowLayerModel::sync()
{
    QList<WindowKey> live;
    if (m_system) {
        for (const WindowKey &key : m_system->windows().zOrder()) {
            // Skips keys of the z-order that have no window state, and a key that appears twice,
            // so each window gets a single row.
            if (m_system->windows().states().contains(key) && !live.contains(key))
                live << key;
        }
    }
    // An app's main window has folded away before the table drops it; any other plays its close
    // effect now, when there is a clock to time it.
    const QList<WindowKey> rows = m_rows;
    // Walks a copy, because removeRow changes m_rows during the loop.
    for (const WindowKey &key : rows) {
        if (live.contains(key) || isClosing(key))
            continue;
        if (key.kind() != WindowKey::Kind::app && clock())
            startClosing(key);
        else
            removeRow(key);
    }
    // Backwards, so that removing an entry leaves the indexes still to be visited unchanged.
    for (qsizetype i = m_closing.size() - 1; i >= 0; --i) {
        const WindowKey key = m_closing.at(i).key;
        if (!live.contains(key))
            continue;
        // A removal left running would take away the row of a window that is live again.
        m_closing[i].removal.cancel();
        m_closing.removeAt(i);
        const int row = int(m_rows.indexOf(key));
        Q_EMIT dataChanged(index(row), index(row), {ClosingRole});
    }
    // Taken after the removals, since removeRow has already announced those; the check at the end
    // then covers only the insertions.
    const int countBefore = int(m_rows.size());
    for (const WindowKey &key : live) {
        if (!m_rows.contains(key)) {
            // A new row reads stack index -1 while it is being inserted, as m_order is assigned
            // further down; the dataChanged after that delivers the real index.
            beginInsertRows({}, int(m_rows.size()), int(m_rows.size()));
            m_rows << key;
            endInsertRows();
        }
    }

    QList<WindowKey> order = live;
    // Puts each closing window back just above the one it stood on. With live windows A, C and B
    // closing above A, indexOf gives 0, so B goes in at 1: A, B, C. One without a neighbour goes
    // to the back at 0.
    for (const Closing &closing : std::as_const(m_closing))
        order.insert(closing.below ? order.indexOf(*closing.below) + 1 : 0, closing.key);
    const auto front = m_system ? m_system->windows().frontWindow() : std::nullopt;
    const bool orderChanged = order != m_order;
    const bool frontChanged = front != m_front;
    m_order = order;
    m_front = front;
    // One window raised shifts the index of others, so the whole range is refreshed instead of
    // single rows.
    if ((orderChanged || frontChanged) && !m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {StackIndexRole, IsFrontRole});
    if (frontChanged)
        Q_EMIT frontWindowChanged();
    if (countBefore != m_rows.size())
        Q_EMIT countChanged();
}

int WindowLayerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant WindowLayerModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const WindowKey &key = m_rows[index.row()];
    switch (role) {
    case WindowKeyRole: return key.toString();
    case StackIndexRole: return stackIndex(key);
    case IsFrontRole: return m_front == key;
    case ClosingRole: return isClosing(key);
    default: return {};
    }
}

QHash<int, QByteArray> WindowLayerModel::roleNames() const
{
    return {{WindowKeyRole, "windowKey"}, {StackIndexRole, "stackIndex"}, {IsFrontRole, "isFront"},
            {ClosingRole, "closing"}};
}

#include "moc_WindowLayerModel.cpp"
