/*
 * Pictures the Files and Settings windows together, then the ways a window is tiled: the snap
 * preview, the tiling panel, a half, two halves and the full screen. windowTourSteps leaves both
 * windows open, and tilingTourSteps relies on that. Most actions call the window model directly,
 * while the tiling panel is opened and used through pointer events. The shows tests compare the
 * model's window states with the items on screen, so a picture waits for both.
 */
#include "SurfaceTourSteps.h"

#include "TourScene.h"

#include "App/SystemServices.h"
#include "Model/FilePanel/FolderPickerPanel.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilesViewState.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/AppPaths.h"
#include "Views/MenuBar/MenuBarModel.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>

using namespace TourScene;

namespace {

// The stacking order runs from back to front, so the last key is the front window. The empty list
// is ruled out first because constLast needs an element.
bool isFront(AppID app)
{
    return !system().windows().zOrder().isEmpty() && system().windows().zOrder().constLast() == WindowKey::app(app);
}

// An item of a window's view by its object name.
QQuickItem *inWindow(QQuickWindow *window, const WindowKey &key, const QString &name)
{
    QQuickItem *view = windowViewOf(window, key);
    // Searching only below the window's view keeps a like-named item of another window from being
    // found.
    return view ? findItem(view, [&](const QQuickItem *item) { return item->objectName() == name; }) : nullptr;
}

// The tiling panel of the files window, opened and no longer scaling in.
bool tilePanelShown(QQuickWindow *window)
{
    QQuickItem *panel = inWindow(window, WindowKey::app(AppID::files), QStringLiteral("tilePanel"));
    return panel && panel->property("shown").toBool() && Tour::atRest(panel);
}

// The pointer leaves what it rested on for the empty middle of the menu bar.
void restPointer(QQuickWindow *window)
{
    // In a window 1440 wide this is the point (720, 16).
    const QPointF point(window->width() / 2.0, 16);
    // No button is down, so the move counts as hovering and not as a drag. sendEvent delivers it
    // before it returns, so the lines after a call already find the pointer moved.
    QMouseEvent move(QEvent::MouseMove, point, window->mapToGlobal(point), Qt::NoButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(window, &move);
}

} // namespace

QList<Tour::Step> windowTourSteps()
{
    return {
        {
            .name = "two-windows",
            // Settings opens cascaded over Files; then Files is brought to the front.
            .action = [](Tour &) {
                // Preview, view mode, selection and folder are all reset, since steps run earlier
                // on the same system may have changed them.
                services->files().view().setPreview(std::nullopt);
                system().preferences().setDark(false);
                services->files().view().setViewMode(FilesViewState::ViewMode::icons);
                services->files().setSelection({});
                showFolder(AppPaths::macHome());
                system().windows().open(AppID::settings);
                // Settings finishes opening before Files is focused, so that the change of order
                // comes last and Files ends in front.
                Tour::waitFor([] { return windowAtRest(window, AppID::settings); });
                system().windows().focus(WindowKey::app(AppID::files));
            },
            .shows = [] {
                return windowAtRest(window, AppID::settings) && windowAtRest(window, AppID::files) && isFront(AppID::files);
            },
        },
    };
}

// A chain of steps on the Files window: the snap zone set by the first is cleared by the second,
// whose panel holds the button the third clicks.
QList<Tour::Step> tilingTourSteps()
{
    return {
        {
            .name = "snap-preview",
            // A window dragged to the right edge shows where it will land.
            .action = [](Tour &) {
                if (MenuBarModel *bar = menuBar(window))
                    bar->close();
                restPointer(window);
                system().preferences().setDark(false);
                // The zone is set in the model without a drag, and the preview follows from it.
                system().windows().tiling().setSnapZone(SnapZone::right);
            },
            .shows = [] {
                QQuickItem *preview = findItem(window, QStringLiteral("snapPreview"));
                const QRectF landing = system().windows().tiling().snapFrame(SnapZone::right);
                // The material's blur shows once the preview has come to rest.
                const QQuickItem *blur = preview ? findItem(preview, [](const QQuickItem *item) {
                    return item->objectName() == u"blurShaded";
                }) : nullptr;
                // Exact comparisons serve as the test for rest: while the preview fades, grows or
                // glides, one of these values is still off its end value. The tiling panel must be
                // closed as well, or it would stand in the same picture.
                return preview && preview->opacity() == 1 && preview->scale() == 1 && preview->x() == landing.x()
                    && preview->width() == landing.width() && blur && blur->opacity() == 1
                    && !tilePanelShown(window);
            },
        },
        {
            .name = "tiling-panel",
            // The pointer rests on the front window's green control until the panel opens.
            .action = [](Tour &) {
                // Without a zone the preview hides. The item itself remains, which is why the
                // shows test asks for it to exist and be invisible.
                system().windows().tiling().setSnapZone(std::nullopt);
                if (MenuBarModel *bar = menuBar(window))
                    bar->close();
                system().preferences().setDark(false);
                // The panel is opened by hovering over the control, so the pointer has to stay
                // there until the picture is taken.
                if (QQuickItem *green = inWindow(window, WindowKey::app(AppID::files), QStringLiteral("trafficLight.zoom")))
                    hover(window, green);
            },
            .shows = [] {
                const QQuickItem *preview = findItem(window, QStringLiteral("snapPreview"));
                return windowAtRest(window, AppID::files) && tilePanelShown(window) && preview && !preview->isVisible();
            },
            .crop = [] {
                const QRectF files = system().windows().windowState(WindowKey::app(AppID::files))->frame;
                // The crop starts 20 left of the window and 12.5 below its top. For a window at
                // (100, 80) it runs from (80, 92.5) to (400, 392.5).
                return QRectF(files.left() - 20, files.top() + 32.5 - 20, 320, 300);
            },
        },
        {
            .name = "snapped-left",
            // Chosen in the tiling panel.
            .action = [](Tour &) {
                // The button belongs to the panel the step before opened.
                if (QQuickItem *left = inWindow(window, WindowKey::app(AppID::files), QStringLiteral("tileButton.left")))
                    click(window, left);
                // Moved off the button, or the pointer would go on hovering over the window.
                restPointer(window);
            },
            .shows = [] {
                const std::optional<WindowState> files = system().windows().windowState(WindowKey::app(AppID::files));
                // The quarter tells the left half from the right: on a desktop 1440 wide the left
                // edge must lie below 360, while a window in the right half starts near 720. No
                // bar dropdown may be open either.
                return files && files->isTiled() && files->frame.left() < system().windows().desktopSize().width() / 4
                    && windowAtRest(window, AppID::files) && !findItem(window, QStringLiteral("dropdown"))
                    && !system().preferences().isDark();
            },
        },
        {
            .name = "tiled-side-by-side",
            // Files takes the left half and the next window in front the right half.
            .action = [](Tour &) { system().windows().tiling().tile(WindowKey::app(AppID::files), TileLayout::two); },
            .shows = [] {
                const std::optional<WindowState> files = system().windows().windowState(WindowKey::app(AppID::files));
                const std::optional<WindowState> settings = system().windows().windowState(WindowKey::app(AppID::settings));
                // Both windows must be tiled, with Files on the left. The order of the left edges
                // is enough to tell the sides apart.
                return files && settings && files->isTiled() && settings->isTiled()
                    && files->frame.left() < settings->frame.left() && windowAtRest(window, AppID::files)
                    && windowAtRest(window, AppID::settings);
            },
        },
        {
            .name = "full-screen",
            .action = [](Tour &) { system().windows().tiling().toggleZoom(WindowKey::app(AppID::files)); },
            .shows = [] {
                // toggleZoom switches back and forth, so this step needs Files not to be full
                // screen when it begins. The state is tested along with the view, which still has
                // to grow to its new size.
                const std::optional<WindowState> files = system().windows().windowState(WindowKey::app(AppID::files));
                return files && files->isFullScreen && windowAtRest(window, AppID::files);
            },
        },
    };
}
