#include "Model/SystemState/SystemState.h"

#include "Model/Browser/ExplorerModel.h"

WindowKey SystemState::openBrowserWindow(ExplorerModel *model, std::optional<QPointF> point)
{
    cancelDockSwallow();
    insertRunning(AppID::explorer);
    dismissOverlays();
    const QUuid id = QUuid::createUuid();
    const WindowKey key = WindowKey::browser(id);
    model->setParent(this);
    m_browserModels.insert(id, model);
    Q_EMIT browserModelsChanged();

    QRectF frame = WindowGeometry::initialFrame(AppID::explorer, workArea(), int(m_windows.size()));
    if (point)
        frame.moveTo(point->x() - frame.width() * 0.5, std::max(point->y() - 20, 0.0));
    WindowState state;
    state.frame = WindowGeometry::clamp(frame, m_desktopSize);
    putWindow(key, state);
    bringToFront(key);
    return key;
}

void SystemState::openFilePicker(const WindowKey &key, bool saving)
{
    const QSizeF size(646, saving ? 414 : 374);
    const QRectF area = workArea();
    const QPointF origin(area.center().x() - 323, area.center().y() - size.height() * 0.5);
    WindowState state;
    state.frame = WindowGeometry::pickerFrame(size, origin, m_desktopSize);
    state.pickerSize = size;
    putWindow(key, state);
    focus(key);
}

void SystemState::setExplorerRequest(const QUrl &url)
{
    assign(m_explorerRequest, url, &SystemState::explorerRequestChanged);
}

void SystemState::setExplorerShowFavorites(bool value)
{
    assign(m_explorerShowFavorites, value, &SystemState::explorerShowFavoritesChanged);
}

void SystemState::setTabDragging(bool value)
{
    assign(m_tabDragging, value, &SystemState::tabDraggingChanged);
}

void SystemState::setDesktopSelection(const std::optional<QRectF> &rect)
{
    const bool same = rect.has_value() == m_desktopSelection.has_value()
        && (!rect || exactlyEqual(*rect, *m_desktopSelection));
    if (same)
        return;
    m_desktopSelection = rect;
    Q_EMIT desktopSelectionChanged();
}

void SystemState::setDesktopSelectionOrEmpty(const QRectF &rect)
{
    setDesktopSelection(rect.isEmpty() ? std::nullopt : std::optional<QRectF>(rect));
}

void SystemState::setNoWindowDragArea(const QUuid &id, const QRectF &frame)
{
    m_noWindowDragAreas.insert(id, frame);
}

void SystemState::removeNoWindowDragArea(const QUuid &id)
{
    m_noWindowDragAreas.remove(id);
}

bool SystemState::isInNoWindowDragArea(const QPointF &screenPoint) const
{
    for (const QRectF &frame : m_noWindowDragAreas) {
        if (frame.contains(screenPoint))
            return true;
    }
    return false;
}

void SystemState::setTabStripFrame(const WindowKey &key, const QRectF &frame)
{
    m_tabStripFrames.insert(key, frame);
}

void SystemState::setTabChipsArea(const WindowKey &key, const QRectF &frame)
{
    m_tabChipsArea.insert(key, frame);
}

void SystemState::setLoneTabArea(const WindowKey &key, const QRectF &frame)
{
    m_loneTabArea.insert(key, frame);
}
