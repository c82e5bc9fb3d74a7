/*
 * Holds the Search panel's selection, naming and grid arithmetic as functions without state.
 * During a drag, a slot number of the kind slotAt gives can serve as shownOrder's target.
 */
#include "Views/Search/SpotlightLayout.h"

#include "Model/AppID.h"
#include "Model/Menus/AppMenu.h"

#include <algorithm>
#include <cmath>

int SpotlightLayout::step(int selection, int delta, int count)
{
    return std::clamp(selection + delta, 0, std::max(count - 1, 0));
}

QString SpotlightLayout::displayName(const QString &app)
{
    const std::optional<AppID> id = AppIDs::fromRawValue(app);
    return id ? AppMenu::displayName(*id) : QString();
}

int SpotlightLayout::slotAt(const QPointF &point, const QRectF &grid, int count)
{
    // At least 1, so a grid with no width yet doesn't divide by zero.
    const double columnWidth = std::max(grid.width() / columns, 1.0);
    const int column = std::clamp(int(std::trunc((point.x() - grid.left()) / columnWidth)), 0, columns - 1);
    const int row = std::max(int(std::trunc((point.y() - grid.top()) / rowPitch)), 0);
    // With a 700-wide grid at the origin, (350, 250) is column 3, row 2, so slot 17; with 10 apps
    // that becomes 9.
    return std::min(column + columns * row, count - 1);
}

QStringList SpotlightLayout::shownOrder(const QStringList &order, const QString &dragged, int target, bool overDock)
{
    if (dragged.isEmpty() || overDock || !order.contains(dragged))
        return order;
    QStringList shown = order;
    shown.removeOne(dragged);
    // The target counts slots after the removal: moving a to 2 in a, b, c, d gives b, c, a, d.
    shown.insert(std::clamp(target, 0, int(shown.size())), dragged);
    return shown;
}

#include "moc_SpotlightLayout.cpp"
