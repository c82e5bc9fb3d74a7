/*
 * Finds items in the running scene, measures them, tells whether they have settled and sends them
 * mouse events, so that tour steps can build actions, conditions and crops from these parts.
 * Lookups mostly walk the item tree afresh on each call, so a polled condition sees items come and
 * go. Model state is read through services, which must be set before anything that uses it is
 * called. Conditions often pair that state with Tour::atRest, because the model can change before
 * the drawing catches up.
 */
#include "TourScene.h"

#include "App/SystemServices.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/FilePanel/FolderPickerPanel.h"
#include "Model/Files/FilePlaces.h"
#include "Model/Files/FilesModel.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/AppPaths.h"
#include "Views/MenuBar/MenuBarModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <memory>

namespace TourScene {

SystemState &system()
{
    return services->system();
}

// Depth first, a parent before its children, and the first match wins. Hidden items are found too,
// so a caller that cares must test visibility itself. The root must not be null.
QQuickItem *findItem(QQuickItem *root, const std::function<bool(const QQuickItem *)> &matches)
{
    if (matches(root))
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, matches))
            return found;
    }
    return nullptr;
}

QQuickItem *findItem(QQuickWindow *window, const QString &objectName)
{
    return findItem(window->contentItem(), [&](const QQuickItem *item) { return item->objectName() == objectName; });
}

bool desktopShown(QQuickWindow *window)
{
    // The boot screen has to be gone from the item tree, not just hidden, before the desktop
    // counts as shown.
    return system().phase() == SystemState::Phase::desktop && !findItem(window, QStringLiteral("bootScreen"))
        && Tour::atRest(findItem(window, QStringLiteral("dock")));
}

QQuickItem *windowViewOf(QQuickWindow *window, const WindowKey &key)
{
    const QString raw = key.toString();
    return findItem(window->contentItem(), [&](const QQuickItem *item) {
        // An item that carries the same key but has no progress property is passed over.
        return item->property("windowKey").toString() == raw && item->property("progress").isValid();
    });
}

QQuickItem *appWindowOf(QQuickWindow *window, AppID app)
{
    return windowViewOf(window, WindowKey::app(app));
}

QRectF windowFrame(QQuickWindow *window, const WindowKey &key)
{
    QQuickItem *view = windowViewOf(window, key);
    if (!view)
        return {};
    return frameOf(findItem(view, [](const QQuickItem *item) { return item->objectName() == u"windowFrame"; }), 24);
}

bool windowAtRest(QQuickWindow *window, const WindowKey &key)
{
    const std::optional<WindowState> state = system().windows().windowState(key);
    if (!state || state->isMinimized)
        return false;
    QQuickItem *view = windowViewOf(window, key);
    // A property the view lacks reads as 0, so it fails this test rather than passing unnoticed.
    if (!view || view->property("progress").toDouble() != 1.0 || view->property("appear").toDouble() != 1.0)
        return false;
    return Tour::atRest(findItem(view, [](const QQuickItem *item) { return item->objectName() == u"windowFrame"; }));
}

bool windowAtRest(QQuickWindow *window, AppID app)
{
    return windowAtRest(window, WindowKey::app(app));
}

// Not the opposite of windowAtRest: a window with progress 0.5 satisfies neither. A window with no
// view at all counts as folded.
bool windowFolded(QQuickWindow *window, AppID app)
{
    QQuickItem *appWindow = appWindowOf(window, app);
    return !appWindow || appWindow->property("progress").toDouble() == 0.0;
}

bool filesShows(QQuickWindow *window, const QUrl &folder)
{
    // Being at the right folder is not enough; a listing still loading keeps this false.
    return windowAtRest(window, AppID::files) && FilePlaces::samePlace(services->files().current(), folder)
        && !services->files().loading();
}

void showFolder(const QUrl &folder)
{
    services->files().goTo(folder);
    system().windows().open(AppID::files);
}

// Measures the item in scene coordinates, with any scaling applied, and widens it by the margin:
// 200 by 100 at (50, 40) with margin 24 gives 248 by 148 at (26, 16). A null item gives an empty
// rectangle, which as a crop keeps the whole window.
QRectF frameOf(QQuickItem *item, double margin)
{
    if (!item)
        return {};
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).adjusted(-margin, -margin, margin, margin);
}

// Aims at the item's centre as it lies now, so the item must exist and should have stopped moving.
// The events go to the window, and whatever lies on top at that point receives them.
void click(QQuickWindow *window, QQuickItem *item)
{
    const QPoint point = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseMove(window, point);
    QTest::mouseClick(window, Qt::LeftButton, {}, point);
}

bool hostMenuOpen(QQuickWindow *window)
{
    // Both menus are looked up among the window's child objects, not in the item tree that
    // findItem walks.
    QObject *menu = window->findChild<QObject *>(QStringLiteral("hostMenu"));
    QObject *submenu = window->findChild<QObject *>(QStringLiteral("hostMenuSystem"));
    return menu && submenu && menu->property("opened").toBool() && submenu->property("opened").toBool();
}

QQuickItem *menuRow(QQuickItem *root, const QString &title)
{
    // Visibility here includes that of the parents, so a row inside a hidden menu is skipped.
    if (root->objectName() == QStringLiteral("menuRow") && root->isVisible()
        && root->property("title").toString() == title)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = menuRow(child, title))
            return found;
    }
    return nullptr;
}

void hover(QQuickWindow *window, QQuickItem *item)
{
    const QPointF point = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QMouseEvent move(QEvent::MouseMove, point, window->mapToGlobal(point), Qt::NoButton, Qt::NoButton, {});
    // The event is handled before this returns, so it can live on the stack.
    QCoreApplication::sendEvent(window, &move);
}

void rightClick(QQuickWindow *window, QPointF point)
{
    const QPointF global = window->mapToGlobal(point);
    QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::RightButton, Qt::RightButton, {});
    // The held buttons are those left after the event, hence none on release although the right
    // button caused it.
    QMouseEvent release(QEvent::MouseButtonRelease, point, global, Qt::RightButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(window, &press);
    QCoreApplication::sendEvent(window, &release);
}

bool contextMenuOpen(QQuickWindow *window, const QString &row)
{
    QQuickItem *found = menuRow(window->contentItem(), row);
    return found && Tour::atRest(found);
}

// Joins the frames of all visible panels, going on below a panel already found. Panels of 200 by
// 300 at (100, 100) and 180 by 120 at (296, 150) give 424 by 348 at (76, 76). An empty frame adds
// nothing to the union.
QRectF openMenuFrame(QQuickItem *root)
{
    QRectF frame;
    if (root->objectName() == QStringLiteral("menuPanel") && root->isVisible())
        frame = frameOf(root, 24);
    for (QQuickItem *child : root->childItems())
        frame |= openMenuFrame(child);
    return frame;
}

MenuBarModel *menuBar(QQuickWindow *window)
{
    QQuickItem *bar = findItem(window, QStringLiteral("menuBar"));
    return bar ? bar->property("menus").value<MenuBarModel *>() : nullptr;
}

void openBarMenu(QQuickWindow *window, const QString &menu)
{
    // No click is sent when the menu is already open, so a repeated call leaves it open.
    if (MenuBarModel *bar = menuBar(window); bar && bar->open() != menu)
        bar->click(menu);
}

bool barMenuOpen(QQuickWindow *window, const QString &menu, const QString &row)
{
    MenuBarModel *bar = menuBar(window);
    QQuickItem *dropdown = findItem(window, QStringLiteral("dropdown"));
    // The row ties the drawn dropdown to the wanted menu, which the model's answer alone does not.
    return bar && bar->open() == menu && dropdown && menuRow(dropdown, row) && Tour::atRest(dropdown);
}

// Runs from the window's top left corner, so the bar is in the picture too. A dropdown of 240 by
// 300 at (200, 30) gives 472 by 362, the width never passing the window's. With no dropdown the
// result is empty.
QRectF barMenuFrame(QQuickWindow *window)
{
    const QRectF dropdown = frameOf(findItem(window, QStringLiteral("dropdown")), 32);
    return QRectF(0, 0, std::min<qreal>(window->width(), dropdown.right()), dropdown.bottom());
}

void makeDocuments()
{
    QDir documents(AppPaths::documents().toLocalFile());
    // Making these also creates the documents folder if it is absent, which the files below need.
    for (const char *folder : {"Receipts", "Trip Photos"})
        documents.mkpath(QLatin1String(folder));
    const QList<QPair<QString, qsizetype>> files = {
        {QStringLiteral("Budget 2026.csv"), 2400},
        {QStringLiteral("Letter to Anna.rtf"), 5300},
        {QStringLiteral("Meeting Agenda.md"), 900},
        {QStringLiteral("Notes.txt"), 1200},
        {QStringLiteral("Quarterly Report.pdf"), 48000},
        {QStringLiteral("Recipe.txt"), 640},
        {QStringLiteral("Boarding Pass.png"), 182000},
    };
    for (const auto &[name, size] : files) {
        QFile file(documents.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(size, 'x'));
    }
}

FolderPickerPanel *pickerPanel()
{
    return services->folderPicker().panel();
}

QQuickItem *panelCard(QQuickWindow *window)
{
    QQuickItem *card = findItem(window->contentItem(), [](const QQuickItem *item) {
        // A card on its way out is skipped, so it cannot be mistaken for the one replacing it.
        return item->objectName() == u"panelCard" && !item->property("leaving").toBool();
    });
    return card && Tour::atRest(card) ? card : nullptr;
}

QUrl inDocuments(const QString &name)
{
    return QUrl::fromLocalFile(AppPaths::documents().toLocalFile() + QLatin1Char('/') + name);
}

QQuickItem *clipboardPanel(QQuickWindow *window)
{
    return findItem(window, QStringLiteral("clipboardPanel"));
}

// Returns a condition that remembers earlier polls: it holds once the visible lyric rows have kept
// their places for 30 drawn frames and the interlude row is at rest. Counting frames instead of
// time keeps a slow renderer from looking still. If the rows last moved at frame 112, it can hold
// from frame 142.
std::function<bool()> lyricsGapAtRest(QQuickWindow *window, std::function<QQuickItem *()> root)
{
    struct Watch
    {
        // Atomic because the direct connection below counts on the thread that emits the signal,
        // which may be the render thread, while the condition reads it on its caller's. The other
        // two fields are touched by the condition alone.
        std::atomic<int> frames = 0;
        int stillSince = 0;
        QList<qreal> places;
    };
    // Shared by the connection and the returned condition, so the count lives as long as either
    // needs it.
    const auto watch = std::make_shared<Watch>();
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [watch] { ++watch->frames; }, Qt::DirectConnection);
    return [watch, root = std::move(root)] {
        QQuickItem *top = root();
        if (!top)
            return false;
        QList<qreal> places;
        bool dotsAtRest = false;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (item->objectName() == u"lyricRow" && item->isVisible())
                places.append(item->y());
            // Without such a row dotsAtRest stays false, and so does the condition.
            if (item->objectName() == u"interludeRow")
                dotsAtRest = Tour::atRest(item);
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(top);
        // Rows appearing or vanishing change the list as well, and start the count again.
        if (places != watch->places) {
            watch->places = places;
            watch->stillSince = watch->frames.load();
        }
        return dotsAtRest && watch->frames.load() - watch->stillSince >= 30;
    };
}

} // namespace TourScene
