/*
 * Drives the Dock with synthetic mouse events and pictures it plain, during a reorder, with an
 * icon's menu open and with something in the Trash. The later steps form a chain: the reorder step
 * presses an icon and leaves the button held, the menu step releases it and restores the order,
 * and the Trash step closes that menu before it adds a file. Drag state comes from properties of
 * the Dock's controller, while the layout is checked against the icons' real positions.
 */
#include "SurfaceTourSteps.h"

#include "TourScene.h"

#include "App/SystemServices.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FilesModel.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/AppPaths.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cmath>

using namespace TourScene;

namespace {

// The Dock's controller.
QObject *dockController(QQuickWindow *window)
{
    QQuickItem *dock = findItem(window, QStringLiteral("dock"));
    return dock ? dock->property("controller").value<QObject *>() : nullptr;
}

// The centre of an app's icon in the Dock, in the window.
QPointF dockIconCenter(QQuickWindow *window, AppID app)
{
    QQuickItem *icon = findItem(window, QStringLiteral("dockIcon-") + AppIDs::rawValue(app));
    // mapToScene gives the window coordinates that the mouse events need; an icon that isn't found
    // gives the point (0, 0).
    return icon ? icon->mapToScene(QPointF(icon->width() / 2, icon->height() / 2)) : QPointF();
}

// Presses on the app's Dock icon and moves the held pointer by offset, in steps as a hand does,
// without letting go.
void holdDockIcon(QQuickWindow *window, AppID app, QPointF offset)
{
    const QPoint from = dockIconCenter(window, app).toPoint();
    QTest::mouseMove(window, from);
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    // Ten equal parts of the offset: for (50, -14) the fifth move is at (25, -7) from the icon's
    // centre and the tenth at the full offset.
    for (int i = 1; i <= 10; ++i) {
        QTest::mouseMove(window, from + (offset * i / 10).toPoint());
        Tour::pause(16);
    }
}

// Lets go of a held Dock icon where the pointer is and waits for the Dock to settle.
void releaseDockIcon(QQuickWindow *window)
{
    QObject *dock = dockController(window);
    // The release uses the position the controller has recorded for the drag, so the drop adds no
    // further movement.
    const QPoint point(qRound(dock->property("dragX").toDouble()), qRound(dock->property("dragY").toDouble()));
    QTest::mouseRelease(window, Qt::LeftButton, {}, point);
    // An empty dragApp means that no icon is held any longer.
    Tour::waitFor([dock] { return dock->property("dragApp").toString().isEmpty(); });
}

// Every icon of the Dock has slid to its slot.
bool dockIconsInSlots(QQuickWindow *window)
{
    QObject *dock = dockController(window);
    if (!dock)
        return false;
    const QStringList apps = dock->property("apps").toStringList();
    const QList<qreal> centers = dock->property("slotCenters").value<QList<qreal>>();
    // Apps and slot centres are matched by index. An icon 48 wide with its left edge at 100 has
    // its centre at 124, and passes for a slot centre from 123.5 to 124.5.
    for (qsizetype i = 0; i < apps.size(); ++i) {
        QQuickItem *icon = findItem(window, QStringLiteral("dockIcon-") + apps[i]);
        if (!icon || std::abs(icon->x() + icon->width() / 2 - centers.value(i)) > 0.5)
            return false;
    }
    return true;
}

} // namespace

QList<Tour::Step> dockTourSteps()
{
    return {
        {
            .name = "dock",
            .action = [](Tour &) { system().preferences().setDark(false); },
            .shows = [] { return desktopShown(window) && !system().preferences().isDark(); },
            .crop = [] { return frameOf(findItem(window, QStringLiteral("dock")), 24); },
        },
        {
            .name = "dock-reorder",
            // The store's icon held between Settings and Music: the gap is open there.
            .action = [](Tour &) {
                const QPointF settings = dockIconCenter(window, AppID::settings);
                const QPointF store = dockIconCenter(window, AppID::appStore);
                // Ends 40 to the right of the Settings icon's centre and 14 above the store's own:
                // with Settings at x 300 and the store at 600 the offset is 300 - 600 + 40 = -260,
                // which leads to 340.
                holdDockIcon(window, AppID::appStore, QPointF(settings.x() - store.x() + 40, -14));
            },
            .shows = [] {
                QObject *dock = dockController(window);
                return desktopShown(window) && dock && dock->property("dragApp").toString() == u"appStore"
                    && dock->property("dragTarget").toInt() == 3 && dockIconsInSlots(window)
                    && Tour::atRest(findItem(window, QStringLiteral("dockGhost")));
            },
            .crop = [] { return frameOf(findItem(window, QStringLiteral("dock")), 24).adjusted(0, -40, 0, 0); },
        },
        {
            .name = "dock-menu",
            // The store goes back where it was; then the Settings icon's menu opens.
            .action = [](Tour &) {
                // The button is still held from the step before, so it has to be let go before
                // anything else is clicked.
                releaseDockIcon(window);
                // The order is written out in full, so it doesn't depend on where the drop left
                // the store.
                system().preferences().dock()->setDockOrder(
                    {AppID::spotlight, AppID::files, AppID::settings, AppID::music, AppID::explorer, AppID::appStore});
                // The click aims at the icon's position at that moment, so the icons must have
                // stopped sliding first.
                Tour::waitFor([] { return dockIconsInSlots(window); });
                rightClick(window, dockIconCenter(window, AppID::settings));
            },
            .shows = [] {
                return desktopShown(window) && contextMenuOpen(window, QStringLiteral("Software Update"))
                    && contextMenuOpen(window, QStringLiteral("Remove from Dock"));
            },
            .crop = [] {
                // The union of both rectangles, so the picture holds the menu together with the
                // Dock it belongs to.
                return openMenuFrame(window->contentItem()) | frameOf(findItem(window, QStringLiteral("dock")), 24);
            },
        },
        {
            .name = "dock-trash-full",
            // A document goes to the Trash.
            .action = [](Tour &) {
                services->menus().close();
                const QString path = AppPaths::sandboxRoot().toLocalFile() + QStringLiteral("/Old Draft.txt");
                QFile draft(path);
                if (draft.open(QIODevice::WriteOnly))
                    draft.write("An old draft.");
                // Closing flushes the text to disk before the file is handed to the Trash.
                draft.close();
                services->files().operations().trash({QUrl::fromLocalFile(path)});
            },
            .shows = [] {
                return desktopShown(window) && services->files().operations().trashCount() > 0 && dockIconsInSlots(window)
                    && !findItem(window, QStringLiteral("trashHop"))->property("hopping").toBool();
            },
            .crop = [] { return frameOf(findItem(window, QStringLiteral("dock")), 24); },
        },
    };
}
