#include "Views/Windows/WindowLayerModel.h"

#include "Model/SystemState/SystemState.h"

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

int WindowLayerModel::stackIndex(const WindowKey &key) const
{
    return int(m_order.indexOf(key));
}

void WindowLayerModel::sync()
{
    QList<WindowKey> order;
    if (m_system) {
        for (const WindowKey &key : m_system->windows().zOrder()) {
            if (m_system->windows().states().contains(key) && !order.contains(key))
                order << key;
        }
    }
    const int countBefore = int(m_rows.size());
    for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
        if (!order.contains(m_rows[row])) {
            beginRemoveRows({}, row, row);
            m_rows.removeAt(row);
            endRemoveRows();
        }
    }
    for (const WindowKey &key : order) {
        if (!m_rows.contains(key)) {
            beginInsertRows({}, int(m_rows.size()), int(m_rows.size()));
            m_rows << key;
            endInsertRows();
        }
    }
    const auto front = m_system ? m_system->windows().frontWindow() : std::nullopt;
    const bool orderChanged = order != m_order;
    const bool frontChanged = front != m_front;
    m_order = order;
    m_front = front;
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
    default: return {};
    }
}

QHash<int, QByteArray> WindowLayerModel::roleNames() const
{
    return {{WindowKeyRole, "windowKey"}, {StackIndexRole, "stackIndex"}, {IsFrontRole, "isFront"}};
}

#include "moc_WindowLayerModel.cpp"
