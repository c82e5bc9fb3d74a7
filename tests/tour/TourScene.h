#pragma once

#include "Tour.h"

#include "Model/AppID.h"
#include "Model/SystemState/WindowKey.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QUrl>

#include <functional>

class FolderPickerPanel;
class MenuBarModel;
class QObject;
class QQuickItem;
class QQuickWindow;
class SystemServices;
class SystemState;

// What the steps of every surface share: the system they drive, the window that shows it, and the
// ways they find, read and work its items.
namespace TourScene {

// Set once, before any step is made.
inline SystemServices *services = nullptr;
inline QQuickWindow *window = nullptr;

SystemState &system();
// Loaders do not parent their items as objects, so the search walks the visual tree.
QQuickItem *findItem(QQuickItem *root, const std::function<bool(const QQuickItem *)> &matches);
QQuickItem *findItem(QQuickWindow *window, const QString &objectName);
// The desktop in its phase, no longer under the boot screen, at full size and sharp.
bool desktopShown(QQuickWindow *window);
// The view of a window; it stays while the window is minimised.
QQuickItem *windowViewOf(QQuickWindow *window, const WindowKey &key);
QQuickItem *appWindowOf(QQuickWindow *window, AppID app);
// The window is open and has finished appearing: not folded into the Dock, grown to its size and
// fully opaque.
bool windowAtRest(QQuickWindow *window, const WindowKey &key);
bool windowAtRest(QQuickWindow *window, AppID app);
// The app's window has folded into the Dock, or there is none.
bool windowFolded(QQuickWindow *window, AppID app);
// Files shows the folder, listed.
bool filesShows(QQuickWindow *window, const QUrl &folder);
void showFolder(const QUrl &folder);
// The item's frame in the window, grown by margin on every side.
QRectF frameOf(QQuickItem *item, double margin);
// A window's frame with room for its shadow; empty while the window has no view.
QRectF windowFrame(QQuickWindow *window, const WindowKey &key);
// A click at the item's centre, delivered as the pointer would.
void click(QQuickWindow *window, QQuickItem *item);
// Whether the host menu and its system submenu are both open, their opening finished.
bool hostMenuOpen(QQuickWindow *window);
// The shown row of the open context menu with that title.
QQuickItem *menuRow(QQuickItem *root, const QString &title);
// The pointer comes to rest over the item, as hovering does.
void hover(QQuickWindow *window, QQuickItem *item);
// A right click at a point of the screen, delivered as the pointer would.
void rightClick(QQuickWindow *window, QPointF point);
// The open context menu with a shown row of that title, no longer fading or growing in.
bool contextMenuOpen(QQuickWindow *window, const QString &row);
// The open menu and its submenus, with room for their shadows.
QRectF openMenuFrame(QQuickItem *root);
MenuBarModel *menuBar(QQuickWindow *window);
// Opens a menu of the bar as a click on its title does (the menu bar's scene test clicks for real).
void openBarMenu(QQuickWindow *window, const QString &menu);
// The bar's dropdown of that menu is shown at rest with a row of that title.
bool barMenuOpen(QQuickWindow *window, const QString &menu, const QString &row);
// The bar and the open dropdown, with room for its shadow.
QRectF barMenuFrame(QQuickWindow *window);
// A few documents on the private disk, of the kinds and sizes a user keeps there.
void makeDocuments();
FolderPickerPanel *pickerPanel();
// The shown floating panel's card, opened and at rest.
QQuickItem *panelCard(QQuickWindow *window);
QUrl inDocuments(const QString &name);
QQuickItem *clipboardPanel(QQuickWindow *window);
// A test of the waiting dots shown in a gap of the lyrics under root, at rest: faded in, and every
// line row done gliding to its place (none has moved over the last 30 frames the window drew, a
// stretch longer than any row's delay). Each test keeps its own count of frames.
std::function<bool()> lyricsGapAtRest(QQuickWindow *window, std::function<QQuickItem *()> root);

} // namespace TourScene
