/*
 * Takes the Files window through its views, menus, panels, search, empty folder and error page,
 * working on real files made in Documents. Each action sets the models behind the window or sends
 * it input events, and shows then checks both the model and the items drawn from it, so a change
 * that hasn't reached the screen doesn't count. The steps share one window, one set of services
 * and the files on disk, and they must run in order. Later steps rely on the view, tags, pictures,
 * search and appearance left by earlier ones, and each closes what the one before it opened.
 */
#include "SurfaceTourSteps.h"

#include "TourClock.h"
#include "TourScene.h"

#include "App/SystemServices.h"
#include "Platform/HostDisk.h"
#include "Model/Files/FileListing.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

using namespace TourScene;

namespace {

// The Files cell or row showing a name in the shown view.
QQuickItem *filesItem(QQuickWindow *window, const QString &name)
{
    // Icon cells and list rows have different object names, so one search serves both views. The
    // visibility test keeps out items of a view that is hidden. Callers must expect null when no
    // item matches.
    return findItem(window->contentItem(), [&](const QQuickItem *item) {
        return (item->objectName() == u"filesIconCell" || item->objectName() == u"filesListRow") && item->isVisible()
            && item->property("name").toString() == name;
    });
}

// Files shows Documents in the view, with these items selected and drawn so.
bool documentsSelected(QQuickWindow *window, FilesViewState::ViewMode mode, const QStringList &names)
{
    // The model is checked before the items, so a wrong folder or view fails early. With an empty
    // list of names this check alone decides.
    if (!filesShows(window, AppPaths::documents()) || services->files().view().viewMode() != mode)
        return false;
    for (const QString &name : names) {
        // The selection is read from the drawn item, not from the model, which shows that it has
        // reached the screen. Further selected items that aren't named go unnoticed.
        QQuickItem *item = filesItem(window, name);
        if (!item || !item->property("selected").toBool())
            return false;
    }
    return true;
}

// Replaces the whole selection with these documents instead of adding to it; a name given twice
// counts once.
void selectDocuments(const QStringList &names)
{
    QSet<QUrl> selection;
    for (const QString &name : names)
        selection.insert(inDocuments(name));
    services->files().setSelection(selection);
}

// A drag of a file held over a point of the window, as the platform reports one.
void holdFileDragAt(QQuickWindow *window, QPointF point, const QUrl &file)
{
    // The targets read the data for as long as the drag is held.
    static QMimeData *data = new QMimeData;
    data->setUrls({file});
    // An enter has to come before the move, as in a real drag. Both are sent directly, so the
    // window has handled them when this returns, and no drop or leave follows: the drag stays held
    // until endFileDrag. The point is rounded to whole pixels, so 120.6 becomes 121.
    QDragEnterEvent enter(point.toPoint(), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(point.toPoint(), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
}

// Ends a held drag by leaving the window. No drop is sent, so the file stays where it is.
void endFileDrag(QQuickWindow *window)
{
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(window, &leave);
}

// A visible item of Files by its name, drawn.
QQuickItem *filesPart(QQuickWindow *window, const QString &objectName)
{
    // Visibility takes the item's parents into account, but opacity is the item's own: a part
    // inside a faded parent still matches.
    return findItem(window->contentItem(), [&](const QQuickItem *item) {
        return item->objectName() == objectName && item->isVisible() && item->opacity() > 0;
    });
}

// A folder many levels below Documents.
QUrl deepFolder()
{
    // Only builds the path, eleven levels with Projects, and creates nothing on disk. It gives the
    // same URL on each call, so the action that makes the folder and the check that looks for it
    // agree.
    QString path = AppPaths::documents().toLocalFile() + QStringLiteral("/Projects");
    for (const char *name : {"2026", "Clients", "Harbour Studio", "Website", "Assets", "Images", "Originals",
             "Spring Shoot", "Selects", "Final"})
        path += QLatin1Char('/') + QLatin1String(name);
    return QUrl::fromLocalFile(path);
}

// Files in the view over a folder, with its count line and path bar laid out and at rest.
bool filesReady(QQuickWindow *window, const QUrl &folder, FilesViewState::ViewMode mode)
{
    // The path bar may not exist yet, so it is tested for null before it is asked whether it is at
    // rest.
    QQuickItem *pathBar = filesPart(window, QStringLiteral("filesPathBar"));
    return filesShows(window, folder) && services->files().view().viewMode() == mode && pathBar && Tour::atRest(pathBar);
}

// The Files window with room for its shadow.
QRectF filesFrame()
{
    // With no Files window the result is an empty rectangle, which adds nothing when it is united
    // with a menu's frame.
    const std::optional<WindowState> state = system().windows().windowState(WindowKey::app(AppID::files));
    if (!state)
        return {};
    // A frame at (200, 80) of 900 by 560 gives a crop at (164, 82.5) of 972 by 632.
    return state->frame.translated(0, 32.5).adjusted(-36, -30, 36, 42);
}

// A panel of the Files window, shown and still, whose content reports that value.
bool panelShows(QQuickWindow *window, const QString &panel, const char *property, const QVariant &value)
{
    // Both the window and the card must have stopped moving, so a panel that is still opening
    // doesn't pass.
    QQuickItem *card = findItem(window, panel);
    if (!card || !windowAtRest(window, AppID::files) || !Tour::atRest(card))
        return false;
    // The value is a property of the card's parent, not of the card. A property the parent lacks
    // reads as an invalid variant, which doesn't equal the values asked for here, so a wrong name
    // makes the step fail.
    QQuickItem *content = card->parentItem();
    return content && content->property(property) == value;
}

// Get Info still counting, or done.
bool infoCounting(QQuickWindow *window, bool counting)
{
    // A missing line gives false whichever state is asked for, so "done" can't be mistaken for
    // "not there". A line reading "2 KB" gives true for counting false and false for counting
    // true.
    QQuickItem *line = findItem(window, QStringLiteral("infoSizeLine"));
    return line && line->property("text").toString().startsWith(QStringLiteral("Calculating")) == counting;
}

// A picture of a harbour at dusk: a sky fading into the water, a low sun and a quay.
void makePicture(const QString &name)
{
    QImage image(640, 420, QImage::Format_RGB32);
    QPainter painter(&image);
    // Gradient positions are in image coordinates, not relative to the filled rectangle: the sky
    // runs from 0 to 260 and the water from 260 to 420, so the two fills meet without a gap.
    QLinearGradient sky(0, 0, 0, 260);
    sky.setColorAt(0, QColor(38, 52, 110));
    sky.setColorAt(1, QColor(238, 140, 90));
    painter.fillRect(QRect(0, 0, 640, 260), sky);
    QLinearGradient water(0, 260, 0, 420);
    water.setColorAt(0, QColor(200, 110, 90));
    water.setColorAt(1, QColor(30, 40, 80));
    painter.fillRect(QRect(0, 260, 640, 160), water);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 210, 140));
    // The sun spans 212 to 288 and crosses the horizon at 260, so it has to be painted after both
    // sky and water.
    painter.drawEllipse(QPointF(420, 250), 38, 38);
    painter.fillRect(QRect(0, 300, 260, 24), QColor(40, 34, 44));
    // Painting is finished before the image is written out.
    painter.end();
    image.save(AppPaths::documents().toLocalFile() + QLatin1Char('/') + name, "PNG");
}

} // namespace

// The drag steps capture clock by reference, so it must outlive the returned list.
QList<Tour::Step> filesTourSteps(TourClock &clock)
{
    return {
        {
            .name = "files-private-disk",
            .action = [](Tour &) { showFolder(AppPaths::sandboxRoot()); },
            .shows = [] { return filesShows(window, AppPaths::sandboxRoot()); },
        },
        {
            .name = "files-host-home",
            .action = [](Tour &) { showFolder(AppPaths::macHome()); },
            .shows = [] { return filesShows(window, AppPaths::macHome()); },
        },
        {
            .name = "files-icons-selection",
            .action = [](Tour &) {
                // The files must exist before the folder is shown and three of them are selected
                // by name.
                makeDocuments();
                services->files().view().setViewMode(FilesViewState::ViewMode::icons);
                showFolder(AppPaths::documents());
                selectDocuments({"Budget 2026.csv", "Notes.txt", "Recipe.txt"});
            },
            .shows = [] {
                return documentsSelected(window, FilesViewState::ViewMode::icons,
                                         {"Budget 2026.csv", "Notes.txt", "Recipe.txt"});
            },
        },
        {
            .name = "files-folder-drop-target",
            // A file held over a folder's cell lights it; the picture is taken before it springs.
            .action = [&clock](Tour &) {
                // The clock is held before the drag starts, and stays held past the end of this
                // step; the next step releases it.
                clock.hold();
                QQuickItem *folder = filesItem(window, QStringLiteral("Trip Photos"));
                // Without the folder's cell no drag is sent and the step's condition stays false.
                // The drag is aimed at the middle of the cell: for one of 120 by 110 that is (60,
                // 55) from its corner, mapped to the scene.
                if (folder)
                    holdFileDragAt(window, folder->mapToScene(QPointF(folder->width() / 2, folder->height() / 2)),
                                   inDocuments(QStringLiteral("Notes.txt")));
            },
            .shows = [] {
                // The highlight is searched for inside this folder's cell, so another cell's
                // highlight can't match. If the cell is missing, light is null and the condition
                // stops before it reads the folder.
                QQuickItem *folder = filesItem(window, QStringLiteral("Trip Photos"));
                QQuickItem *light = folder ? findItem(folder, [](const QQuickItem *item) {
                    return item->objectName() == u"folderDropHighlight";
                }) : nullptr;
                // Full opacity is required, so a highlight still fading in doesn't count.
                return filesShows(window, AppPaths::documents()) && light && folder->property("lit").toBool()
                    && light->opacity() == 1.0;
            },
        },
        {
            .name = "files-list-selection",
            .action = [&clock](Tour &) {
                // The drag ends while the clock is still held, so no folder is under a drag when
                // time runs again.
                endFileDrag(window);
                clock.release();
                services->files().view().setViewMode(FilesViewState::ViewMode::list);
                selectDocuments({"Letter to Anna.rtf", "Meeting Agenda.md", "Notes.txt"});
            },
            .shows = [] {
                return documentsSelected(window, FilesViewState::ViewMode::list,
                                         {"Letter to Anna.rtf", "Meeting Agenda.md", "Notes.txt"});
            },
        },
        {
            .name = "files-item-menu-tags",
            // Two tagged documents; an unselected one's menu, outlined while open, with its Tags
            // submenu.
            .action = [](Tour &) {
                // These calls toggle, so their result depends on the tags already there.
                // Recipe.txt ends with red and blue, which is the count of two waited for below,
                // and Notes.txt gets blue.
                services->files().operations().toggleTag(FinderTag::red, {inDocuments(QStringLiteral("Recipe.txt"))});
                services->files().operations().toggleTag(FinderTag::blue, {inDocuments(QStringLiteral("Recipe.txt")),
                                                              inDocuments(QStringLiteral("Notes.txt"))});
                Tour::waitFor([] { return services->files().operations().tagsOf(inDocuments(QStringLiteral("Recipe.txt"))).size() == 2; });
                QQuickItem *recipe = filesItem(window, QStringLiteral("Recipe.txt"));
                if (!recipe)
                    return;
                // The point is 60 in from the row's left edge and halfway down, in scene
                // coordinates.
                const QPointF at = recipe->mapToScene(QPointF(60, recipe->height() / 2));
                hover(window, recipe);
                rightClick(window, at);
                // The Tags row exists only once the menu is open, and hovering it is what brings
                // up the submenu.
                Tour::waitFor([] { return menuRow(window->contentItem(), QStringLiteral("Tags")); });
                hover(window, menuRow(window->contentItem(), QStringLiteral("Tags")));
            },
            .shows = [] {
                // Two menus have to be open: the copy entry belongs to the item's own menu and
                // Purple to the Tags submenu. The crop joins the menus' frame with the window's,
                // since a menu can reach past the window's edge.
                return filesShows(window, AppPaths::documents())
                    && services->files().view().contextItem() == inDocuments(QStringLiteral("Recipe.txt"))
                    && contextMenuOpen(window, QStringLiteral("Copy “Recipe.txt”"))
                    && contextMenuOpen(window, QStringLiteral("Purple"));
            },
            .crop = [] { return openMenuFrame(window->contentItem()) | filesFrame(); },
        },
        {
            .name = "files-get-info-counting",
            // Get Info for the host's whole disk: its size is still being counted.
            .action = [](Tour &) {
                services->menus().close();
                // The whole disk is chosen because counting it takes long enough for the panel to
                // be at rest, with its facts read, while the size is still unknown.
                services->files().view().setInfo(FileListing::item(HostDisk(), AppPaths::macDisk()));
            },
            .shows = [] { return panelShows(window, QStringLiteral("infoPanel"), "factsRead", true) && infoCounting(window, true); },
            .crop = [] { return filesFrame(); },
        },
        {
            .name = "files-get-info-image",
            // Closing the panel stops the count; an image's panel shows its size on disk.
            .action = [](Tour &) {
                services->files().view().setInfo(std::nullopt);
                // The old panel must be gone first: the next one has the same object name, and the
                // check could otherwise find the one that is closing.
                Tour::waitFor([] { return !findItem(window, QStringLiteral("infoPanel")); });
                // The picture is written before its item is read from disk. The dark Quick Look
                // step uses the same file again.
                makePicture(QStringLiteral("Harbour at Dusk.png"));
                services->files().view().setInfo(FileListing::item(HostDisk(), inDocuments(QStringLiteral("Harbour at Dusk.png"))));
            },
            .shows = [] { return panelShows(window, QStringLiteral("infoPanel"), "factsRead", true) && infoCounting(window, false); },
            .crop = [] { return filesFrame(); },
        },
        {
            .name = "files-quick-look-text",
            .action = [](Tour &) {
                services->files().view().setInfo(std::nullopt);
                QFile agenda(AppPaths::documents().toLocalFile() + QStringLiteral("/Meeting Agenda.md"));
                if (agenda.open(QIODevice::WriteOnly))
                    agenda.write("# Team meeting, Thursday\n\n1. Welcome and notes from last week\n"
                                 "2. Budget 2026: the second quarter\n3. Trip photos for the newsletter\n"
                                 "4. Anything else\n\n- Bring the quarterly report\n- Book the large room\n");
                // Closing flushes the text to disk, so the preview made next reads the full
                // agenda.
                agenda.close();
                services->files().view().setPreview(FileListing::item(HostDisk(), inDocuments(QStringLiteral("Meeting Agenda.md"))));
            },
            .shows = [] { return panelShows(window, QStringLiteral("previewPanel"), "form", QStringLiteral("text")); },
            .crop = [] { return filesFrame(); },
        },
        {
            .name = "files-quick-look-image-dark",
            .action = [](Tour &) {
                services->files().view().setPreview(std::nullopt);
                // The text preview has to disappear before the image one opens, as both are found
                // under the same name.
                Tour::waitFor([] { return !findItem(window, QStringLiteral("previewPanel")); });
                system().preferences().setDark(true);
                services->files().view().setPreview(FileListing::item(HostDisk(), inDocuments(QStringLiteral("Harbour at Dusk.png"))));
            },
            .shows = [] {
                return system().preferences().isDark()
                    && panelShows(window, QStringLiteral("previewPanel"), "form", QStringLiteral("image"));
            },
            .crop = [] { return filesFrame(); },
        },
        {
            .name = "files-tagged-icons",
            // Some of the documents carry colour tags.
            .action = [](Tour &) {
                services->files().view().setPreview(std::nullopt);
                system().preferences().setDark(false);
                services->files().view().setViewMode(FilesViewState::ViewMode::icons);
                showFolder(AppPaths::documents());
                // Tags are toggled on top of those from the menu step. Notes.txt was given blue
                // there, and the count of two expected below needs blue still on it beside the
                // green added here.
                services->files().operations().toggleTag(FinderTag::red, {inDocuments(QStringLiteral("Budget 2026.csv"))});
                services->files().operations().toggleTag(FinderTag::blue, {inDocuments(QStringLiteral("Notes.txt")),
                                                              inDocuments(QStringLiteral("Trip Photos"))});
                services->files().operations().toggleTag(FinderTag::green, {inDocuments(QStringLiteral("Notes.txt"))});
                services->files().setSelection({});
            },
            .shows = [] {
                // Tagging finishes some time after the call, so the condition waits until no
                // operation is pending and the tags can be read back.
                return !system().preferences().isDark() && !findItem(window, QStringLiteral("previewPanel"))
                    && filesReady(window, AppPaths::documents(), FilesViewState::ViewMode::icons)
                    && !services->files().operations().operationsPending()
                    && services->files().operations().tagsOf(inDocuments(QStringLiteral("Notes.txt"))).size() == 2;
            },
        },
        {
            .name = "files-rename",
            .action = [](Tour &) { services->files().view().setRenaming(inDocuments(QStringLiteral("Meeting Agenda.md"))); },
            .shows = [] {
                // A visible field isn't enough: its input must also hold the keyboard focus, which
                // shows that the name is really being edited.
                QQuickItem *field = filesPart(window, QStringLiteral("filesRenameField"));
                return filesReady(window, AppPaths::documents(), FilesViewState::ViewMode::icons) && field
                    && window->activeFocusItem() && window->activeFocusItem()->objectName() == u"inlineRenameInput";
            },
        },
        {
            .name = "files-path-bar-deep",
            .action = [](Tour &) {
                // The rename is ended before the folder changes, so no open field is carried
                // along.
                services->files().view().setRenaming({});
                // Missing parents are created too, and folders that already exist are no error.
                QDir().mkpath(deepFolder().toLocalFile());
                // The file is 2048 letters, not picture data; the step needs only its name in the
                // folder.
                QFile file(deepFolder().toLocalFile() + QStringLiteral("/Harbour-0142.jpg"));
                if (file.open(QIODevice::WriteOnly))
                    file.write(QByteArray(2048, 'x'));
                showFolder(deepFolder());
            },
            .shows = [] {
                return filesReady(window, deepFolder(), FilesViewState::ViewMode::icons)
                    && filesItem(window, QStringLiteral("Harbour-0142.jpg"));
            },
        },
        {
            .name = "files-search-results",
            .action = [](Tour &) {
                // Folder and view are put back first, because the step before left Files deep
                // inside Projects in the icon view. The search then stays set for the dark step
                // too.
                showFolder(AppPaths::documents());
                services->files().view().setViewMode(FilesViewState::ViewMode::list);
                services->files().setSearch(QStringLiteral("txt"));
            },
            .shows = [] {
                // The results' icons are drawn, not their placeholders.
                return filesReady(window, AppPaths::documents(), FilesViewState::ViewMode::list)
                    && services->files().searchResults().has_value() && filesItem(window, QStringLiteral("Recipe.txt"))
                    && !services->files().operations().icon(inDocuments(QStringLiteral("Recipe.txt"))).isNull()
                    && !services->files().operations().icon(inDocuments(QStringLiteral("Notes.txt"))).isNull();
            },
        },
        {
            .name = "files-search-results-dark",
            .action = [](Tour &) { system().preferences().setDark(true); },
            .shows = [] {
                // Nothing is searched again here: the results on screen are those of the step
                // before, redrawn in dark.
                return system().preferences().isDark()
                    && filesReady(window, AppPaths::documents(), FilesViewState::ViewMode::list)
                    && filesItem(window, QStringLiteral("Recipe.txt"));
            },
        },
        {
            .name = "files-list-dark",
            .action = [](Tour &) {
                // The empty text ends the search, so the selection is made in the folder's own
                // list.
                services->files().setSearch({});
                selectDocuments({"Budget 2026.csv", "Boarding Pass.png"});
            },
            .shows = [] {
                // More than five items tells the full folder from the shorter list of matches.
                return system().preferences().isDark() && services->files().visibleItems().size() > 5
                    && documentsSelected(window, FilesViewState::ViewMode::list, {"Budget 2026.csv", "Boarding Pass.png"});
            },
        },
        {
            .name = "files-empty",
            .action = [](Tour &) {
                system().preferences().setDark(false);
                services->files().view().setViewMode(FilesViewState::ViewMode::icons);
                // Receipts has to stay empty for this step, so no other step may put a file in it.
                showFolder(inDocuments(QStringLiteral("Receipts")));
            },
            .shows = [] {
                return !system().preferences().isDark()
                    && filesReady(window, inDocuments(QStringLiteral("Receipts")), FilesViewState::ViewMode::icons)
                    && filesPart(window, QStringLiteral("filesEmptyText"));
            },
        },
        {
            .name = "files-error",
            // A folder that went away while it was asked for.
            .action = [](Tour &) { showFolder(inDocuments(QStringLiteral("Archive 2019"))); },
            .shows = [] {
                // Files still has to show the missing folder as its location, with the path bar at
                // rest, and the error view inside it. The step works only while nothing creates
                // Archive 2019.
                return filesReady(window, inDocuments(QStringLiteral("Archive 2019")), FilesViewState::ViewMode::icons)
                    && filesPart(window, QStringLiteral("filesErrorView"));
            },
        },
    };
}
