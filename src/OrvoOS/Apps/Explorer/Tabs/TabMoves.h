#pragma once

#include "Model/Menus/MenuItem.h"
#include "Model/SystemState/WindowKey.h"

#include <QList>
#include <QPointF>

#include <optional>
#include <utility>

class BrowserTab;
class ExplorerModel;
class SystemState;

// Moving a tab out of its browser window: into another open browser window of the same privacy,
// or into a new window of its own. A moved tab keeps its page and its private session; a session
// ends only with its last page, whichever window goes first. Also the chip's context menu, built
// afresh each time it opens.
namespace TabMoves {

// The window the tab is in.
struct Window
{
    SystemState &system;
    ExplorerModel &model;
    WindowKey key;
    // The main Explorer window's model, which the Explorer app window shows; null before the
    // browser started.
    ExplorerModel *main = nullptr;
};

using Target = std::pair<WindowKey, ExplorerModel *>;

// The open Explorer windows with a tab strip (the app window and every browser window), front-most
// first, other than this one, whose tabs are private exactly when this window's are.
QList<Target> otherWindows(const Window &window);
// The title of the target's selected tab; none when no tab has the selected identity.
std::optional<QString> selectedTitle(const ExplorerModel &target);
// Appends the tab to the target, selected, and brings the target to the front; a window left by
// its only tab closes.
void move(const Window &window, BrowserTab *tab, const Target &target);
// Tears the tab off into a new browser window, centred under the point (window-frame
// coordinates) when one is given; returns its key, none for a tab not in the window.
std::optional<WindowKey> openInNewWindow(const Window &window, BrowserTab *tab, std::optional<QPointF> point);

QList<MenuItem> chipMenu(const Window &window, BrowserTab *tab);

} // namespace TabMoves
