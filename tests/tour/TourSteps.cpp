#include "TourSteps.h"

#include "App/SystemServices.h"
#include "Model/Clipboard/ClipboardHistory.h"
#include "Model/Desktop/DesktopFolder.h"
#include "Model/FilePanel/FilePanel.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/FilePanel/FolderPickerPanel.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Files/FileListing.h"
#include "Model/Files/FilePlaces.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/Search/SearchResultsModel.h"
#include "Model/Wifi/WifiManager.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Model/Windows/PanelCenter.h"
#include "Platform/AppPaths.h"
#include "Platform/Pasteboard.h"
#include "Views/MenuBar/MenuBarModel.h"

#include "LocationSourceFake.h"
#include "LoopbackHttpServer.h"
#include "WifiBackendFake.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

SystemServices *services = nullptr;

SystemState &system()
{
    return services->system();
}

// Loaders do not parent their items as objects, so the search walks the visual tree.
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

// The desktop in its phase, no longer under the boot screen, at full size and sharp.
bool desktopShown(QQuickWindow *window)
{
    return system().phase() == SystemState::Phase::desktop && !findItem(window, QStringLiteral("bootScreen"))
        && Tour::atRest(findItem(window, QStringLiteral("dock")));
}

// The view of a window; it stays while the window is minimised.
QQuickItem *windowViewOf(QQuickWindow *window, const WindowKey &key)
{
    const QString raw = key.toString();
    return findItem(window->contentItem(), [&](const QQuickItem *item) {
        return item->property("windowKey").toString() == raw && item->property("progress").isValid();
    });
}

QQuickItem *appWindowOf(QQuickWindow *window, AppID app)
{
    return windowViewOf(window, WindowKey::app(app));
}

// The window is open and has finished appearing: not folded into the Dock, grown to its size and
// fully opaque.
bool windowAtRest(QQuickWindow *window, const WindowKey &key)
{
    const std::optional<WindowState> state = system().windows().windowState(key);
    if (!state || state->isMinimized)
        return false;
    QQuickItem *view = windowViewOf(window, key);
    if (!view || view->property("progress").toDouble() != 1.0 || view->property("appear").toDouble() != 1.0)
        return false;
    return Tour::atRest(findItem(view, [](const QQuickItem *item) { return item->objectName() == u"windowFrame"; }));
}

bool windowAtRest(QQuickWindow *window, AppID app)
{
    return windowAtRest(window, WindowKey::app(app));
}

// The app's window has folded into the Dock, or there is none.
bool windowFolded(QQuickWindow *window, AppID app)
{
    QQuickItem *appWindow = appWindowOf(window, app);
    return !appWindow || appWindow->property("progress").toDouble() == 0.0;
}

// Files shows the folder, listed.
bool filesShows(QQuickWindow *window, const QUrl &folder)
{
    return windowAtRest(window, AppID::files) && FilePlaces::samePlace(services->files().current(), folder)
        && !services->files().loading();
}

void showFolder(const QUrl &folder)
{
    services->files().goTo(folder);
    system().windows().open(AppID::files);
}

bool isFront(AppID app)
{
    return !system().windows().zOrder().isEmpty() && system().windows().zOrder().constLast() == WindowKey::app(app);
}

// The boot screen mid-sequence: the wordmark most of the way in and the bar, shown, filling.
bool bootMidway(QQuickWindow *window)
{
    QQuickItem *screen = findItem(window, QStringLiteral("bootScreen"));
    if (!screen || !Tour::atRest(screen))
        return false;
    QQuickItem *mark = findItem(screen, [](const QQuickItem *item) { return item->property("shown").isValid(); });
    QQuickItem *bar = findItem(screen, [](const QQuickItem *item) { return item->property("fill").isValid(); });
    if (!mark || !bar)
        return false;
    const double fill = bar->property("fill").toDouble();
    return mark->opacity() > 0.5 && bar->parentItem()->opacity() > 0.5 && fill > 0.05 && fill < 0.95;
}

// The item's frame in the window, grown by margin on every side.
QRectF frameOf(QQuickItem *item, double margin)
{
    if (!item)
        return {};
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).adjusted(-margin, -margin, margin, margin);
}

// A click at the item's centre, delivered as the pointer would.
void click(QQuickWindow *window, QQuickItem *item)
{
    const QPoint point = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseMove(window, point);
    QTest::mouseClick(window, Qt::LeftButton, {}, point);
}

// The host menu's row that opens the named submenu.
QQuickItem *hostMenuRow(QObject *menu, const QString &title)
{
    for (int i = 0; i < menu->property("count").toInt(); ++i) {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, i));
        if (item && item->property("text").toString() == title)
            return item;
    }
    return nullptr;
}

// Whether the host menu and its system submenu are both open, their opening finished.
bool hostMenuOpen(QQuickWindow *window)
{
    QObject *menu = window->findChild<QObject *>(QStringLiteral("hostMenu"));
    QObject *submenu = window->findChild<QObject *>(QStringLiteral("hostMenuSystem"));
    return menu && submenu && menu->property("opened").toBool() && submenu->property("opened").toBool();
}

// The shown row of the open context menu with that title.
QQuickItem *menuRow(QQuickItem *root, const QString &title)
{
    if (root->objectName() == QStringLiteral("menuRow") && root->isVisible()
        && root->property("title").toString() == title)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = menuRow(child, title))
            return found;
    }
    return nullptr;
}

// The pointer comes to rest over the item, as hovering does.
void hover(QQuickWindow *window, QQuickItem *item)
{
    const QPointF point = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QMouseEvent move(QEvent::MouseMove, point, window->mapToGlobal(point), Qt::NoButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(window, &move);
}

// A right click at a point of the screen, delivered as the pointer would.
void rightClick(QQuickWindow *window, QPointF point)
{
    const QPointF global = window->mapToGlobal(point);
    QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::RightButton, Qt::RightButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, point, global, Qt::RightButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(window, &press);
    QCoreApplication::sendEvent(window, &release);
}

// The open context menu with a shown row of that title, no longer fading or growing in.
bool contextMenuOpen(QQuickWindow *window, const QString &row)
{
    QQuickItem *found = menuRow(window->contentItem(), row);
    return found && Tour::atRest(found);
}

// The open menu and its submenus, with room for their shadows.
QRectF openMenuFrame(QQuickItem *root)
{
    QRectF frame;
    if (root->objectName() == QStringLiteral("menuPanel") && root->isVisible())
        frame = frameOf(root, 24);
    for (QQuickItem *child : root->childItems())
        frame |= openMenuFrame(child);
    return frame;
}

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
    return icon ? icon->mapToScene(QPointF(icon->width() / 2, icon->height() / 2)) : QPointF();
}

// Presses on the app's Dock icon and moves the held pointer by offset, in steps as a hand does,
// without letting go.
void holdDockIcon(QQuickWindow *window, AppID app, QPointF offset)
{
    const QPoint from = dockIconCenter(window, app).toPoint();
    QTest::mouseMove(window, from);
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 10; ++i) {
        QTest::mouseMove(window, from + (offset * i / 10).toPoint());
        Tour::pause(16);
    }
}

// Lets go of a held Dock icon where the pointer is and waits for the Dock to settle.
void releaseDockIcon(QQuickWindow *window)
{
    QObject *dock = dockController(window);
    const QPoint point(qRound(dock->property("dragX").toDouble()), qRound(dock->property("dragY").toDouble()));
    QTest::mouseRelease(window, Qt::LeftButton, {}, point);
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
    for (qsizetype i = 0; i < apps.size(); ++i) {
        QQuickItem *icon = findItem(window, QStringLiteral("dockIcon-") + apps[i]);
        if (!icon || std::abs(icon->x() + icon->width() / 2 - centers.value(i)) > 0.5)
            return false;
    }
    return true;
}

// The Files cell or row showing a name in the shown view.
QQuickItem *filesItem(QQuickWindow *window, const QString &name)
{
    return findItem(window->contentItem(), [&](const QQuickItem *item) {
        return (item->objectName() == u"filesIconCell" || item->objectName() == u"filesListRow") && item->isVisible()
            && item->property("name").toString() == name;
    });
}

QUrl documentsItem(const QString &name)
{
    return QUrl::fromLocalFile(AppPaths::documents().toLocalFile() + QLatin1Char('/') + name);
}

// Files shows Documents in the view, with these items selected and drawn so.
bool documentsSelected(QQuickWindow *window, FilesViewState::ViewMode mode, const QStringList &names)
{
    if (!filesShows(window, AppPaths::documents()) || services->files().view().viewMode() != mode)
        return false;
    for (const QString &name : names) {
        QQuickItem *item = filesItem(window, name);
        if (!item || !item->property("selected").toBool())
            return false;
    }
    return true;
}

MenuBarModel *menuBar(QQuickWindow *window)
{
    QQuickItem *bar = findItem(window, QStringLiteral("menuBar"));
    return bar ? bar->property("menus").value<MenuBarModel *>() : nullptr;
}

// Opens a menu of the bar as a click on its title does (the menu bar's scene test clicks for real).
void openBarMenu(QQuickWindow *window, const QString &menu)
{
    if (MenuBarModel *bar = menuBar(window); bar && bar->open() != menu)
        bar->click(menu);
}

// The bar's dropdown of that menu is shown at rest with a row of that title.
bool barMenuOpen(QQuickWindow *window, const QString &menu, const QString &row)
{
    MenuBarModel *bar = menuBar(window);
    QQuickItem *dropdown = findItem(window, QStringLiteral("dropdown"));
    return bar && bar->open() == menu && dropdown && menuRow(dropdown, row) && Tour::atRest(dropdown);
}

// The bar and the open dropdown, with room for its shadow.
QRectF barMenuFrame(QQuickWindow *window)
{
    const QRectF dropdown = frameOf(findItem(window, QStringLiteral("dropdown")), 32);
    return QRectF(0, 0, std::min<qreal>(window->width(), dropdown.right()), dropdown.bottom());
}

void selectDocuments(const QStringList &names)
{
    QSet<QUrl> selection;
    for (const QString &name : names)
        selection.insert(documentsItem(name));
    services->files().setSelection(selection);
}

// A drag of a file held over a point of the window, as the platform reports one.
void holdFileDragAt(QQuickWindow *window, QPointF point, const QUrl &file)
{
    // The targets read the data for as long as the drag is held.
    static QMimeData *data = new QMimeData;
    data->setUrls({file});
    QDragEnterEvent enter(point.toPoint(), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(point.toPoint(), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
}

void endFileDrag(QQuickWindow *window)
{
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(window, &leave);
}

// A visible item of Files by its name, drawn.
QQuickItem *filesPart(QQuickWindow *window, const QString &objectName)
{
    return findItem(window->contentItem(), [&](const QQuickItem *item) {
        return item->objectName() == objectName && item->isVisible() && item->opacity() > 0;
    });
}

// A folder many levels below Documents.
QUrl deepFolder()
{
    QString path = AppPaths::documents().toLocalFile() + QStringLiteral("/Projects");
    for (const char *name : {"2026", "Clients", "Harbour Studio", "Website", "Assets", "Images", "Originals",
             "Spring Shoot", "Selects", "Final"})
        path += QLatin1Char('/') + QLatin1String(name);
    return QUrl::fromLocalFile(path);
}

// Files in the view over a folder, with its count line and path bar laid out and at rest.
bool filesReady(QQuickWindow *window, const QUrl &folder, FilesViewState::ViewMode mode)
{
    QQuickItem *pathBar = filesPart(window, QStringLiteral("filesPathBar"));
    return filesShows(window, folder) && services->files().view().viewMode() == mode && pathBar && Tour::atRest(pathBar);
}

// The Files window with room for its shadow.
QRectF filesFrame()
{
    const std::optional<WindowState> state = system().windows().windowState(WindowKey::app(AppID::files));
    if (!state)
        return {};
    return state->frame.translated(0, 32.5).adjusted(-36, -30, 36, 42);
}

// A panel of the Files window, shown and still, whose content reports that value.
bool panelShows(QQuickWindow *window, const QString &panel, const char *property, const QVariant &value)
{
    QQuickItem *card = findItem(window, panel);
    if (!card || !windowAtRest(window, AppID::files) || !Tour::atRest(card))
        return false;
    QQuickItem *content = card->parentItem();
    return content && content->property(property) == value;
}

// Get Info still counting, or done.
bool infoCounting(QQuickWindow *window, bool counting)
{
    QQuickItem *line = findItem(window, QStringLiteral("infoSizeLine"));
    return line && line->property("text").toString().startsWith(QStringLiteral("Calculating")) == counting;
}

// A picture of a harbour at dusk: a sky fading into the water, a low sun and a quay.
void makePicture(const QString &name)
{
    QImage image(640, 420, QImage::Format_RGB32);
    QPainter painter(&image);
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
    painter.drawEllipse(QPointF(420, 250), 38, 38);
    painter.fillRect(QRect(0, 300, 260, 24), QColor(40, 34, 44));
    painter.end();
    image.save(AppPaths::documents().toLocalFile() + QLatin1Char('/') + name, "PNG");
}

// The file panel's window; requests made from the desktop belong to Files.
const WindowKey kPicker = WindowKey::filePicker(AppID::files);

// A few documents on the private disk, of the kinds and sizes a user keeps there.
void makeDocuments()
{
    QDir documents(AppPaths::documents().toLocalFile());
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

// The pending panel lists its folder in a window that has finished appearing.
bool pickerShown(QQuickWindow *window)
{
    FolderPickerPanel *panel = pickerPanel();
    return panel && !panel->loading() && panel->rows()->rowCount() > 0 && windowAtRest(window, kPicker);
}

// The picker window with room for its shadow.
QRectF pickerFrame()
{
    const std::optional<WindowState> state = system().windows().windowState(kPicker);
    if (!state)
        return {};
    return state->frame.translated(0, 32.5).adjusted(-36, -30, 36, 42);
}

QUrl onDesktop(const QString &name)
{
    return QUrl::fromLocalFile(AppPaths::desktop().toLocalFile() + QLatin1Char('/') + name);
}

// A few things kept on the desktop: documents and a folder.
void makeDesktopItems()
{
    QDir desktop(AppPaths::desktop().toLocalFile());
    desktop.mkpath(QStringLiteral("Projects"));
    for (const char *name : {"Notes.txt", "Budget 2026.csv", "Holiday Plans.md"}) {
        QFile file(desktop.filePath(QLatin1String(name)));
        if (file.open(QIODevice::WriteOnly))
            file.write("notes");
    }
}

// The desktop with its four icons, no window over them, Notes selected.
bool desktopIconsShown(QQuickWindow *window)
{
    const DesktopFolder &desktop = services->desktop();
    return desktopShown(window) && !desktop.isListing() && desktop.items().size() == 4
        && desktop.selection() == QSet<QUrl>{onDesktop(QStringLiteral("Notes.txt"))} && !pickerPanel()
        && windowFolded(window, AppID::files) && windowFolded(window, AppID::settings)
        && Tour::atRest(findItem(window, QStringLiteral("desktopIcons")));
}

QRectF desktopIconsFrame(QQuickWindow *window)
{
    return QRectF(window->width() - 300, 0, 300, 420);
}

// An item of a window's view by its object name.
QQuickItem *inWindow(QQuickWindow *window, const WindowKey &key, const QString &name)
{
    QQuickItem *view = windowViewOf(window, key);
    return view ? findItem(view, [&](const QQuickItem *item) { return item->objectName() == name; }) : nullptr;
}

// The tiling panel of the files window, opened and no longer scaling in.
bool tilePanelShown(QQuickWindow *window)
{
    QQuickItem *panel = inWindow(window, WindowKey::app(AppID::files), QStringLiteral("tilePanel"));
    return panel && panel->property("shown").toBool() && Tour::atRest(panel);
}

// The shown floating panel's card, opened and at rest.
QQuickItem *panelCard(QQuickWindow *window)
{
    QQuickItem *card = findItem(window->contentItem(), [](const QQuickItem *item) {
        return item->objectName() == u"panelCard" && !item->property("leaving").toBool();
    });
    return card && Tour::atRest(card) ? card : nullptr;
}

// The pointer leaves what it rested on for the empty middle of the menu bar.
void restPointer(QQuickWindow *window)
{
    const QPointF point(window->width() / 2.0, 16);
    QMouseEvent move(QEvent::MouseMove, point, window->mapToGlobal(point), Qt::NoButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(window, &move);
}

QUrl inDocuments(const QString &name)
{
    return QUrl::fromLocalFile(AppPaths::documents().toLocalFile() + QLatin1Char('/') + name);
}


// A forecast of the service's shape for today and tomorrow from the start of today: mild, mostly
// clear by day.
QByteArray tourForecast()
{
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 midnight = QDateTime(now.date(), QTime(0, 0)).toSecsSinceEpoch();
    const int codes[] = {0, 1, 1, 2, 3, 2, 1, 0};
    QJsonArray times, temps, weather, days;
    for (int h = 0; h < 48; ++h) {
        times.append(double(midnight + h * 3600));
        temps.append(12.0 + 7.0 * std::sin((h % 24 - 9) * M_PI / 12));
        weather.append(codes[h % 8]);
        days.append(h % 24 >= 7 && h % 24 < 20 ? 1 : 0);
    }
    const QJsonObject reply{
        {QStringLiteral("current"), QJsonObject{{QStringLiteral("time"), double(now.toSecsSinceEpoch())},
                                                {QStringLiteral("temperature_2m"), 18.6},
                                                {QStringLiteral("weather_code"), 1},
                                                {QStringLiteral("is_day"), 1}}},
        {QStringLiteral("hourly"), QJsonObject{{QStringLiteral("time"), times},
                                               {QStringLiteral("temperature_2m"), temps},
                                               {QStringLiteral("weather_code"), weather},
                                               {QStringLiteral("is_day"), days}}},
        {QStringLiteral("daily"), QJsonObject{{QStringLiteral("time"), QJsonArray{double(midnight)}},
                                              {QStringLiteral("temperature_2m_max"), QJsonArray{19.4}},
                                              {QStringLiteral("temperature_2m_min"), QJsonArray{8.2}}}},
    };
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

QQuickItem *widgetsPanel(QQuickWindow *window)
{
    return findItem(window, QStringLiteral("widgetsPanel"));
}

// The panel open and at rest with its rows entered and the forecast shown.
bool widgetsShown(QQuickWindow *window)
{
    QQuickItem *panel = widgetsPanel(window);
    QQuickItem *forecast = findItem(window, QStringLiteral("weatherForecast"));
    return panel && forecast && Tour::atRest(forecast) && Tour::atRest(findItem(window, QStringLiteral("clockWidget")))
        && Tour::atRest(findItem(window, QStringLiteral("monthWidget"))) && panel->property("appeared").toBool()
        && services->weather().state() == WeatherModel::State::ready;
}

QRectF widgetsFrame(QQuickWindow *window)
{
    return frameOf(widgetsPanel(window), 18);
}

QQuickItem *clipboardPanel(QQuickWindow *window)
{
    return findItem(window, QStringLiteral("clipboardPanel"));
}

// A few things copied: a note, three documents and a picture.
void copySomeThings()
{
    ClipboardHistory &history = services->clipboard();
    history.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("Meet at the station at 10:40, platform 3."));
    history.poll();
    Pasteboard::writeFiles({inDocuments(QStringLiteral("Notes.txt")), inDocuments(QStringLiteral("Budget.csv")),
                            inDocuments(QStringLiteral("Meeting Agenda.md"))});
    history.poll();
    QImage picture(640, 400, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(40 + x * 150 / 640, 110 + y * 100 / 400, 200 - x * 80 / 640));
    }
    QGuiApplication::clipboard()->setImage(picture);
    history.poll();
    QGuiApplication::clipboard()->setText(QStringLiteral("https://example.org/recipes/lemon-tart"));
    history.poll();
}

bool clipboardShown(QQuickWindow *window)
{
    QQuickItem *panel = clipboardPanel(window);
    const ClipboardHistory &history = services->clipboard();
    return panel && Tour::atRest(panel) && history.rowCount() == 4
        && history.data(history.index(1), ClipboardHistory::HasThumbnailRole).toBool();
}

QRectF clipboardFrame(QQuickWindow *window)
{
    return frameOf(clipboardPanel(window), 40);
}

// Search is open at rest on that query, showing the app grid for an empty one and else its
// results with the given first row.
bool searchShows(QQuickWindow *window, const QString &query, const QString &firstRow)
{
    const SearchResultsModel &results = services->search();
    if (!system().overlays().spotlightOpen() || results.query() != query
        || !Tour::atRest(findItem(window, QStringLiteral("spotlight"))))
        return false;
    if (query.isEmpty())
        return Tour::atRest(findItem(window, QStringLiteral("appGrid")));
    return !results.results().isEmpty() && results.results().constFirst().id == firstRow
        && Tour::atRest(findItem(window, QStringLiteral("searchResults")));
}

QRectF searchFrame(QQuickWindow *window)
{
    return frameOf(findItem(window, QStringLiteral("spotlight")), 40);
}

void search(const QString &query)
{
    if (!system().overlays().spotlightOpen())
        system().overlays().toggleSpotlight();
    services->search().setQuery(query);
}

// Control Center is open with every row in place.
bool controlCenterShown(QQuickWindow *window)
{
    QQuickItem *panel = findItem(window, QStringLiteral("controlCenter"));
    return system().overlays().controlCenterOpen() && panel && panel->property("appeared").toBool()
        && Tour::atRest(findItem(panel, [](const QQuickItem *item) { return item->objectName() == u"statusLine"; }));
}

QQuickItem *networkRow(QQuickWindow *window, const QString &name)
{
    return findItem(window->contentItem(), [&](const QQuickItem *item) {
        return item->objectName() == u"networkRow" && item->isVisible() && item->property("name").toString() == name;
    });
}

// The Wi-Fi menu lists the networks of the scan with a password field open under Quayside 5G.
bool wifiMenuShown(QQuickWindow *window)
{
    QQuickItem *password = findItem(window->contentItem(), [](const QQuickItem *item) {
        return item->objectName() == u"passwordRow" && item->isVisible();
    });
    return barMenuOpen(window, QStringLiteral("wifi"), QStringLiteral("Wi-Fi Settings…")) && password
        && networkRow(window, QStringLiteral("Signal Box")) && !services->wifi().scanning();
}

void openQuaysidePassword(QQuickWindow *window)
{
    openBarMenu(window, QStringLiteral("wifi"));
    Tour::waitFor([window] {
        return barMenuOpen(window, QStringLiteral("wifi"), QStringLiteral("Wi-Fi Settings…"))
            && networkRow(window, QStringLiteral("Quayside 5G")) != nullptr;
    });
    // The field a click on the secured row opens (the scene test clicks for real).
    if (QQuickItem *list = findItem(window, QStringLiteral("wifiNetworkList")))
        list->setProperty("expanded", QString::fromLatin1(QByteArray("Quayside 5G").toHex()));
}

} // namespace

SystemServices::Host tourHost()
{
    // Kept until the process ends, past the application object.
    static auto *server = new LoopbackHttpServer;
    static auto *location = new LocationSourceFake;
    location->setAuthorization(LocationSource::Authorization::denied);
    server->answer(QStringLiteral("/v1/forecast"), {200, tourForecast()});
    server->answer(QStringLiteral("/api/geo"), {200, R"({"city":"Lisbon","latitude":38.72,"longitude":-9.14})"});
    SystemServices::Host host;
    host.location = location;
    host.weather = WeatherEndpoints{server->url(QStringLiteral("/v1/forecast")), server->url(QStringLiteral("/api/geo"))};
    return host;
}

void makeTourWifi(WifiBackendFake &wifi)
{
    WifiInterfaceReading reading;
    reading.name = QStringLiteral("wlan0");
    reading.powered = true;
    reading.ssid = QByteArray("Harbour Lights");
    reading.rssi = -48;
    reading.txRate = 866;
    reading.frequency = 5180;
    reading.security = WifiSecurity::wpa2Personal;
    reading.ipv4 = QStringLiteral("192.168.1.24");
    wifi.interface = reading;
    wifi.accessPoints = {
        {QStringLiteral("ap1"), QByteArray("Harbour Lights"), -48, 5180, WifiSecurity::wpa2Personal},
        {QStringLiteral("ap2"), QByteArray("Quayside 5G"), -58, 5745, WifiSecurity::wpa3Personal},
        {QStringLiteral("ap3"), QByteArray("Lantern Caf\xc3\xa9"), -63, 2437, WifiSecurity::none},
        {QStringLiteral("ap4"), QByteArray("Northgate Guest"), -71, 2462, WifiSecurity::none},
        {QStringLiteral("ap5"), QByteArray("Pier 9"), -77, 2412, WifiSecurity::wpa2Personal},
        {QStringLiteral("ap6"), QByteArray("Signal Box"), -86, 5240, WifiSecurity::wpa2Enterprise},
    };
}

namespace {

// The browser's settings window, grown in, on the pane given, with that pane's form drawn.
bool explorerSettingsShow(QQuickWindow *window, const QString &pane, const char *control)
{
    QQuickItem *settings = findItem(window, QStringLiteral("explorerSettingsWindow"));
    QQuickItem *shown = findItem(window, QLatin1String(control));
    return windowAtRest(window, WindowKey::explorerSettings()) && settings
        && settings->property("pane").toString() == pane && shown && Tour::atRest(shown);
}

void showExplorerSettings(QQuickWindow *window, const QString &pane)
{
    system().windows().openExplorerSettings();
    Tour::waitFor([window] { return findItem(window, QStringLiteral("explorerSettingsWindow")); });
    if (QQuickItem *settings = findItem(window, QStringLiteral("explorerSettingsWindow")))
        settings->setProperty("pane", pane);
}

QRectF explorerSettingsFrame(QQuickWindow *window)
{
    QQuickItem *view = windowViewOf(window, WindowKey::explorerSettings());
    if (!view)
        return {};
    return frameOf(findItem(view, [](const QQuickItem *item) { return item->objectName() == u"windowFrame"; }), 24);
}

} // namespace

QList<Tour::Step> tourSteps(SystemServices &root)
{
    services = &root;
    static QQuickWindow *window = nullptr;

    return {
        {
            .name = "boot-screen",
            // The first frames of a fresh scene can hold up the sequence's timers and its
            // animations unevenly, so the sequence starts over once the screen is drawing, and
            // again when the moment was missed.
            .action = [](Tour &tour) {
                window = tour.window();
                for (int attempt = 0; attempt < 3 && !bootMidway(window); ++attempt) {
                    QQuickItem *screen = findItem(window, QStringLiteral("bootScreen"));
                    QObject *sequence = screen ? screen->findChild<QObject *>(QStringLiteral("bootSequence")) : nullptr;
                    if (!sequence)
                        return;
                    QMetaObject::invokeMethod(sequence, "run");
                    // A slow scene can finish booting, and remove the screen, while this waits.
                    const QPointer<QObject> running(sequence);
                    Tour::waitFor([running] {
                        return !running || bootMidway(window) || running->property("flash").toBool();
                    });
                }
            },
            .shows = [] { return bootMidway(window); },
            // The picture is of motion.
            .settles = false,
        },
        {
            .name = "desktop-light",
            // Booting is sped through the way the boot screen ends it.
            .action = [](Tour &) {
                system().setPrewarmingSystemUI(false);
                system().finishBoot();
                system().preferences().setDark(false);
            },
            .shows = [] { return desktopShown(window) && !system().preferences().isDark(); },
        },
        {
            .name = "desktop-dark",
            // The wallpaper cross-fades when the appearance changes.
            .action = [](Tour &) { system().preferences().setDark(true); },
            .shows = [] { return desktopShown(window) && system().preferences().isDark(); },
        },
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
                releaseDockIcon(window);
                system().preferences().setDockOrder(
                    {AppID::spotlight, AppID::files, AppID::settings, AppID::music, AppID::explorer, AppID::appStore});
                Tour::waitFor([] { return dockIconsInSlots(window); });
                rightClick(window, dockIconCenter(window, AppID::settings));
            },
            .shows = [] {
                return desktopShown(window) && contextMenuOpen(window, QStringLiteral("Software Update"))
                    && contextMenuOpen(window, QStringLiteral("Remove from Dock"));
            },
            .crop = [] {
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
                draft.close();
                services->files().operations().trash({QUrl::fromLocalFile(path)});
            },
            .shows = [] {
                return desktopShown(window) && services->files().operations().trashCount() > 0 && dockIconsInSlots(window)
                    && !findItem(window, QStringLiteral("trashHop"))->property("hopping").toBool();
            },
            .crop = [] { return frameOf(findItem(window, QStringLiteral("dock")), 24); },
        },
        {
            .name = "menu-bar",
            .shows = [] { return desktopShown(window) && Tour::atRest(findItem(window, QStringLiteral("menuBar"))); },
            .crop = [] { return QRectF(0, 0, window->width(), 48); },
        },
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
            .action = [](Tour &) {
                QQuickItem *folder = filesItem(window, QStringLiteral("Trip Photos"));
                if (folder)
                    holdFileDragAt(window, folder->mapToScene(QPointF(folder->width() / 2, folder->height() / 2)),
                                   documentsItem(QStringLiteral("Notes.txt")));
            },
            .shows = [] {
                QQuickItem *folder = filesItem(window, QStringLiteral("Trip Photos"));
                QQuickItem *light = folder ? findItem(folder, [](const QQuickItem *item) {
                    return item->objectName() == u"folderDropHighlight";
                }) : nullptr;
                return filesShows(window, AppPaths::documents()) && light && folder->property("lit").toBool()
                    && light->opacity() == 1.0;
            },
        },
        {
            .name = "files-list-selection",
            .action = [](Tour &) {
                endFileDrag(window);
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
                services->files().operations().toggleTag(FinderTag::red, {documentsItem(QStringLiteral("Recipe.txt"))});
                services->files().operations().toggleTag(FinderTag::blue, {documentsItem(QStringLiteral("Recipe.txt")),
                                                              documentsItem(QStringLiteral("Notes.txt"))});
                Tour::waitFor([] { return services->files().operations().tagsOf(documentsItem(QStringLiteral("Recipe.txt"))).size() == 2; });
                QQuickItem *recipe = filesItem(window, QStringLiteral("Recipe.txt"));
                if (!recipe)
                    return;
                const QPointF at = recipe->mapToScene(QPointF(60, recipe->height() / 2));
                hover(window, recipe);
                rightClick(window, at);
                Tour::waitFor([] { return menuRow(window->contentItem(), QStringLiteral("Tags")); });
                hover(window, menuRow(window->contentItem(), QStringLiteral("Tags")));
            },
            .shows = [] {
                return filesShows(window, AppPaths::documents())
                    && services->files().view().contextItem() == documentsItem(QStringLiteral("Recipe.txt"))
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
                services->files().view().setInfo(FileListing::item(AppPaths::macDisk()));
            },
            .shows = [] { return panelShows(window, QStringLiteral("infoPanel"), "factsRead", true) && infoCounting(window, true); },
            .crop = [] { return filesFrame(); },
        },
        {
            .name = "files-get-info-image",
            // Closing the panel stops the count; an image's panel shows its size on disk.
            .action = [](Tour &) {
                services->files().view().setInfo(std::nullopt);
                Tour::waitFor([] { return !findItem(window, QStringLiteral("infoPanel")); });
                makePicture(QStringLiteral("Harbour at Dusk.png"));
                services->files().view().setInfo(FileListing::item(documentsItem(QStringLiteral("Harbour at Dusk.png"))));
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
                agenda.close();
                services->files().view().setPreview(FileListing::item(documentsItem(QStringLiteral("Meeting Agenda.md"))));
            },
            .shows = [] { return panelShows(window, QStringLiteral("previewPanel"), "form", QStringLiteral("text")); },
            .crop = [] { return filesFrame(); },
        },
        {
            .name = "files-quick-look-image-dark",
            .action = [](Tour &) {
                services->files().view().setPreview(std::nullopt);
                Tour::waitFor([] { return !findItem(window, QStringLiteral("previewPanel")); });
                system().preferences().setDark(true);
                services->files().view().setPreview(FileListing::item(documentsItem(QStringLiteral("Harbour at Dusk.png"))));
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
                services->files().operations().toggleTag(FinderTag::red, {documentsItem(QStringLiteral("Budget 2026.csv"))});
                services->files().operations().toggleTag(FinderTag::blue, {documentsItem(QStringLiteral("Notes.txt")),
                                                              documentsItem(QStringLiteral("Trip Photos"))});
                services->files().operations().toggleTag(FinderTag::green, {documentsItem(QStringLiteral("Notes.txt"))});
                services->files().setSelection({});
            },
            .shows = [] {
                return !system().preferences().isDark() && !findItem(window, QStringLiteral("previewPanel"))
                    && filesReady(window, AppPaths::documents(), FilesViewState::ViewMode::icons)
                    && !services->files().operations().operationsPending()
                    && services->files().operations().tagsOf(documentsItem(QStringLiteral("Notes.txt"))).size() == 2;
            },
        },
        {
            .name = "files-rename",
            .action = [](Tour &) { services->files().view().setRenaming(documentsItem(QStringLiteral("Meeting Agenda.md"))); },
            .shows = [] {
                QQuickItem *field = filesPart(window, QStringLiteral("filesRenameField"));
                return filesReady(window, AppPaths::documents(), FilesViewState::ViewMode::icons) && field
                    && window->activeFocusItem() && window->activeFocusItem()->objectName() == u"inlineRenameInput";
            },
        },
        {
            .name = "files-path-bar-deep",
            .action = [](Tour &) {
                services->files().view().setRenaming({});
                QDir().mkpath(deepFolder().toLocalFile());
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
                showFolder(AppPaths::documents());
                services->files().view().setViewMode(FilesViewState::ViewMode::list);
                services->files().setSearch(QStringLiteral("txt"));
            },
            .shows = [] {
                // The results' icons are drawn, not their placeholders.
                return filesReady(window, AppPaths::documents(), FilesViewState::ViewMode::list)
                    && services->files().searchResults().has_value() && filesItem(window, QStringLiteral("Recipe.txt"))
                    && !services->files().operations().icon(documentsItem(QStringLiteral("Recipe.txt"))).isNull()
                    && !services->files().operations().icon(documentsItem(QStringLiteral("Notes.txt"))).isNull();
            },
        },
        {
            .name = "files-search-results-dark",
            .action = [](Tour &) { system().preferences().setDark(true); },
            .shows = [] {
                return system().preferences().isDark()
                    && filesReady(window, AppPaths::documents(), FilesViewState::ViewMode::list)
                    && filesItem(window, QStringLiteral("Recipe.txt"));
            },
        },
        {
            .name = "files-list-dark",
            .action = [](Tour &) {
                services->files().setSearch({});
                selectDocuments({"Budget 2026.csv", "Boarding Pass.png"});
            },
            .shows = [] {
                return system().preferences().isDark() && services->files().visibleItems().size() > 5
                    && documentsSelected(window, FilesViewState::ViewMode::list, {"Budget 2026.csv", "Boarding Pass.png"});
            },
        },
        {
            .name = "files-empty",
            .action = [](Tour &) {
                system().preferences().setDark(false);
                services->files().view().setViewMode(FilesViewState::ViewMode::icons);
                showFolder(documentsItem(QStringLiteral("Receipts")));
            },
            .shows = [] {
                return !system().preferences().isDark()
                    && filesReady(window, documentsItem(QStringLiteral("Receipts")), FilesViewState::ViewMode::icons)
                    && filesPart(window, QStringLiteral("filesEmptyText"));
            },
        },
        {
            .name = "files-error",
            // A folder that went away while it was asked for.
            .action = [](Tour &) { showFolder(documentsItem(QStringLiteral("Archive 2019"))); },
            .shows = [] {
                return filesReady(window, documentsItem(QStringLiteral("Archive 2019")), FilesViewState::ViewMode::icons)
                    && filesPart(window, QStringLiteral("filesErrorView"));
            },
        },
        {
            .name = "two-windows",
            // Settings opens cascaded over Files; then Files is brought to the front.
            .action = [](Tour &) {
                services->files().view().setPreview(std::nullopt);
                system().preferences().setDark(false);
                services->files().view().setViewMode(FilesViewState::ViewMode::icons);
                services->files().setSelection({});
                showFolder(AppPaths::macHome());
                system().windows().open(AppID::settings);
                Tour::waitFor([] { return windowAtRest(window, AppID::settings); });
                system().windows().focus(WindowKey::app(AppID::files));
            },
            .shows = [] {
                return windowAtRest(window, AppID::settings) && windowAtRest(window, AppID::files) && isFront(AppID::files);
            },
        },
        {
            .name = "menu-system",
            .action = [](Tour &) { openBarMenu(window, QStringLiteral("logo")); },
            .shows = [] { return barMenuOpen(window, QStringLiteral("logo"), QStringLiteral("Restart…")); },
            .crop = [] { return barMenuFrame(window); },
        },
        {
            .name = "menu-app",
            .action = [](Tour &) { openBarMenu(window, QStringLiteral("app")); },
            .shows = [] { return barMenuOpen(window, QStringLiteral("app"), QStringLiteral("Quit File")); },
            .crop = [] { return barMenuFrame(window); },
        },
        {
            .name = "menu-files-file",
            // Nothing is selected: the item commands are shown disabled.
            .action = [](Tour &) {
                services->files().setSelection({});
                openBarMenu(window, QStringLiteral("appMenu:File"));
            },
            .shows = [] { return barMenuOpen(window, QStringLiteral("appMenu:File"), QStringLiteral("Move to Trash")); },
            .crop = [] { return barMenuFrame(window); },
        },
        {
            .name = "menu-window",
            .action = [](Tour &) { openBarMenu(window, QStringLiteral("window")); },
            .shows = [] { return barMenuOpen(window, QStringLiteral("window"), QStringLiteral("Settings")); },
            .crop = [] { return barMenuFrame(window); },
        },
        {
            .name = "menu-window-dark",
            .action = [](Tour &) { system().preferences().setDark(true); },
            .shows = [] {
                return system().preferences().isDark()
                    && barMenuOpen(window, QStringLiteral("window"), QStringLiteral("Settings"));
            },
            .crop = [] { return barMenuFrame(window); },
        },
        {
            .name = "tiling-panel",
            // The pointer rests on the front window's green control until the panel opens.
            .action = [](Tour &) {
                if (MenuBarModel *bar = menuBar(window))
                    bar->close();
                system().preferences().setDark(false);
                if (QQuickItem *green = inWindow(window, WindowKey::app(AppID::files), QStringLiteral("trafficLight.zoom")))
                    hover(window, green);
            },
            .shows = [] { return windowAtRest(window, AppID::files) && tilePanelShown(window); },
            .crop = [] {
                const QRectF files = system().windows().windowState(WindowKey::app(AppID::files))->frame;
                return QRectF(files.left() - 20, files.top() + 32.5 - 20, 320, 300);
            },
        },
        {
            .name = "snapped-left",
            // Chosen in the tiling panel.
            .action = [](Tour &) {
                if (QQuickItem *left = inWindow(window, WindowKey::app(AppID::files), QStringLiteral("tileButton.left")))
                    click(window, left);
                restPointer(window);
            },
            .shows = [] {
                const std::optional<WindowState> files = system().windows().windowState(WindowKey::app(AppID::files));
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
                return files && settings && files->isTiled() && settings->isTiled()
                    && files->frame.left() < settings->frame.left() && windowAtRest(window, AppID::files)
                    && windowAtRest(window, AppID::settings);
            },
        },
        {
            .name = "full-screen",
            .action = [](Tour &) { system().windows().tiling().toggleZoom(WindowKey::app(AppID::files)); },
            .shows = [] {
                const std::optional<WindowState> files = system().windows().windowState(WindowKey::app(AppID::files));
                return files && files->isFullScreen && windowAtRest(window, AppID::files);
            },
        },
        {
            .name = "banner",
            // Back from full screen, a finished download is announced over the windows.
            .action = [](Tour &) {
                system().windows().tiling().toggleZoom(WindowKey::app(AppID::files));
                Tour::waitFor([] {
                    const std::optional<WindowState> files = system().windows().windowState(WindowKey::app(AppID::files));
                    return files && !files->isFullScreen && windowAtRest(window, AppID::files);
                });
                system().overlays().notify(Banner{QUuid::createUuid(), AppID::files, QStringLiteral("Download Finished"),
                                       QStringLiteral("“Quarterly Report.pdf” was saved to Downloads."),
                                       std::nullopt},
                                false);
            },
            .shows = [] {
                return system().overlays().bannerCount() == 1 && Tour::atRest(findItem(window, QStringLiteral("bannerBody")));
            },
            .crop = [] { return QRectF(window->width() - 440, 0, 440, 150); },
        },
        {
            .name = "host-menu",
            // F10 opens the host menu; the system's submenu is opened as a click would.
            .action = [](Tour &) {
                QObject *menu = window->findChild<QObject *>(QStringLiteral("hostMenu"));
                if (!menu)
                    return;
                QMetaObject::invokeMethod(menu->parent(), "toggle");
                Tour::waitFor([menu] { return menu->property("opened").toBool(); });
                if (QQuickItem *row = hostMenuRow(menu, QStringLiteral("OrvoOS")))
                    click(window, row);
            },
            .shows = [] { return hostMenuOpen(window); },
            .crop = [] { return QRectF(0, 0, 560, 420); },
        },
        {
            .name = "host-menu-dark",
            // The host menu follows the system's appearance while it is open.
            .action = [](Tour &) { system().preferences().setDark(true); },
            .shows = [] { return hostMenuOpen(window) && system().preferences().isDark(); },
            .crop = [] { return QRectF(0, 0, 560, 420); },
        },
        {
            .name = "confirm-dialog",
            // Deleting from the Trash asks first, over the whole desktop.
            .action = [](Tour &) {
                if (hostMenuOpen(window))
                    QMetaObject::invokeMethod(window->findChild<QObject *>(QStringLiteral("hostMenu"))->parent(), "toggle");
                system().preferences().setDark(false);
                ConfirmRequest request;
                request.id = QUuid::createUuid();
                request.title = QStringLiteral("Delete “Notes.txt” immediately?");
                request.message = QStringLiteral("You can't undo this action.");
                request.confirm = QStringLiteral("Delete");
                request.icon = QStringLiteral("trash.slash");
                request.action = [] {};
                services->confirm().setRequest(request);
            },
            .shows = [] {
                return services->confirm().hasRequest() && !hostMenuOpen(window)
                    && Tour::atRest(findItem(window, QStringLiteral("confirmCard")));
            },
        },
        {
            .name = "about-panel",
            // The About box of Files floats over the desktop.
            .action = [](Tour &) {
                services->confirm().setRequest(std::nullopt);
                services->panels().presentAbout(AppID::files);
            },
            .shows = [] { return !services->confirm().hasRequest() && panelCard(window); },
            .crop = [] { return frameOf(panelCard(window), 48); },
        },
        {
            .name = "desktop-menu",
            // Show Desktop clears the screen; a right click on the wallpaper opens its menu, and
            // the pointer rests on Appearance.
            .action = [](Tour &) {
                services->panels().close();
                Tour::waitFor([] {
                    return !findItem(window->contentItem(), [](const QQuickItem *item) { return item->objectName() == u"panelCard"; });
                });
                system().windows().goHome();
                Tour::waitFor([] { return windowFolded(window, AppID::files) && windowFolded(window, AppID::settings); });
                rightClick(window, QPointF(420, 240));
                Tour::waitFor([] { return menuRow(window->contentItem(), QStringLiteral("Appearance")); });
                hover(window, menuRow(window->contentItem(), QStringLiteral("Appearance")));
            },
            .shows = [] {
                return !services->confirm().hasRequest() && contextMenuOpen(window, QStringLiteral("Appearance"))
                    && contextMenuOpen(window, QStringLiteral("Automatic"));
            },
            .crop = [] { return openMenuFrame(window->contentItem()); },
        },
        {
            .name = "context-menu-tags",
            // A file's menu in the dark: icons, a shortcut, a disabled command, an open submenu
            // and the row of tag colours.
            .action = [](Tour &) {
                services->menus().close();
                system().preferences().setDark(true);
                const auto none = [] {};
                services->menus().show(
                    {MenuItem::button(QStringLiteral("Open"), none),
                     MenuItem::button(QStringLiteral("Quick Look"), none, {.shortcut = QStringLiteral("Space")}),
                     MenuItem::button(QStringLiteral("Get Info"), none),
                     MenuItem::button(QStringLiteral("Put Back"), none, {.enabled = false}),
                     MenuItem::separator(),
                     MenuItem::submenu(QStringLiteral("Share"),
                                       {MenuItem::button(QStringLiteral("Copy Path"), none),
                                        MenuItem::button(QStringLiteral("Blue"), none, {.icon = QStringLiteral("dot:Blue")}),
                                        MenuItem::button(QStringLiteral("No Colour"), none, {.icon = QStringLiteral("dot:")})},
                                       QStringLiteral("square.and.arrow.up")),
                     MenuItem::button(QStringLiteral("Move to Trash"), none, {.icon = QStringLiteral("trash")}),
                     MenuItem::separator(),
                     MenuItem::tags({FinderTag::red, FinderTag::blue}, [](FinderTag) {}),
                     MenuItem::button(QStringLiteral("Tags…"), none, {.checked = true})},
                    QPointF(420, 240));
                Tour::waitFor([] { return menuRow(window->contentItem(), QStringLiteral("Share")); });
                hover(window, menuRow(window->contentItem(), QStringLiteral("Share")));
            },
            .shows = [] {
                return system().preferences().isDark() && contextMenuOpen(window, QStringLiteral("Share"))
                    && contextMenuOpen(window, QStringLiteral("Copy Path"));
            },
            .crop = [] { return openMenuFrame(window->contentItem()); },
        },
        {
            .name = "file-panel-open",
            // A document is chosen from the private disk's Documents; one row is selected.
            .action = [](Tour &) {
                services->menus().close();
                system().preferences().setDark(false);
                makeDocuments();
                FilePanel::chooseFile(services->folderPicker(), QStringLiteral("Choose a Document"),
                    AppPaths::documents(), {}, QStringLiteral("Open"), false, QStringLiteral("tour"), {});
                Tour::waitFor([] { return pickerPanel() && !pickerPanel()->loading(); });
                FolderPickerPanel *panel = pickerPanel();
                panel->click(panel->rows()->indexOf(inDocuments(QStringLiteral("Notes.txt"))));
            },
            .shows = [] {
                return !system().preferences().isDark() && pickerShown(window)
                    && pickerPanel()->selected() == inDocuments(QStringLiteral("Notes.txt"));
            },
            .crop = [] { return pickerFrame(); },
        },
        {
            .name = "file-panel-open-dark",
            .action = [](Tour &) { system().preferences().setDark(true); },
            .shows = [] {
                return system().preferences().isDark() && pickerShown(window)
                    && pickerPanel()->selected() == inDocuments(QStringLiteral("Notes.txt"));
            },
            .crop = [] { return pickerFrame(); },
        },
        {
            .name = "file-panel-save-dark",
            // The open panel is cancelled and a save panel asks for a name, one already typed.
            .action = [](Tour &) {
                services->folderPicker().cancel();
                FilePanel::save(services->folderPicker(), QStringLiteral("Save Document"),
                    QStringLiteral("Untitled.txt"), AppPaths::documents(), QStringLiteral("Save"), false,
                    QStringLiteral("tour"), {});
                Tour::waitFor([] { return pickerPanel() && !pickerPanel()->loading(); });
                pickerPanel()->setSaveName(QStringLiteral("Meeting Notes.txt"));
            },
            .shows = [] {
                return system().preferences().isDark() && pickerShown(window) && pickerPanel()->modeRaw() == u"save"
                    && pickerPanel()->saveName() == u"Meeting Notes.txt";
            },
            .crop = [] { return pickerFrame(); },
        },
        {
            .name = "file-panel-save",
            .action = [](Tour &) { system().preferences().setDark(false); },
            .shows = [] {
                return !system().preferences().isDark() && pickerShown(window) && pickerPanel()->modeRaw() == u"save"
                    && pickerPanel()->saveName() == u"Meeting Notes.txt";
            },
            .crop = [] { return pickerFrame(); },
        },
        {
            .name = "desktop-icons",
            // Files kept on the desktop fill its right edge; one of them is selected.
            .action = [](Tour &) {
                services->folderPicker().cancel();
                makeDesktopItems();
                Tour::waitFor([] { return services->desktop().items().size() == 4; });
                services->desktop().setSelection({onDesktop(QStringLiteral("Notes.txt"))});
            },
            .shows = [] { return !system().preferences().isDark() && desktopIconsShown(window); },
            .crop = [] { return desktopIconsFrame(window); },
        },
        {
            .name = "desktop-icons-dark",
            .action = [](Tour &) { system().preferences().setDark(true); },
            .shows = [] { return system().preferences().isDark() && desktopIconsShown(window); },
            .crop = [] { return desktopIconsFrame(window); },
        },
        {
            .name = "widgets-dark",
            // The widgets panel over the desktop, the weather served from the loopback address.
            .action = [](Tour &) {
                services->desktop().setSelection({});
                system().overlays().setWidgetsOpen(true);
            },
            .shows = [] { return system().preferences().isDark() && widgetsShown(window); },
            .crop = [] { return widgetsFrame(window); },
        },
        {
            .name = "widgets",
            .action = [](Tour &) { system().preferences().setDark(false); },
            .shows = [] { return !system().preferences().isDark() && widgetsShown(window); },
            .crop = [] { return widgetsFrame(window); },
        },
        {
            .name = "clipboard-panel",
            .action = [](Tour &) {
                system().overlays().dismissOverlays();
                copySomeThings();
                services->clipboard().setPanelOpen(true);
            },
            .shows = [] { return !system().preferences().isDark() && clipboardShown(window); },
            .crop = [] { return clipboardFrame(window); },
        },
        {
            .name = "clipboard-panel-dark",
            .action = [](Tour &) { system().preferences().setDark(true); },
            .shows = [] { return system().preferences().isDark() && clipboardShown(window); },
            .crop = [] { return clipboardFrame(window); },
        },
        {
            .name = "search-apps",
            .action = [](Tour &) {
                services->clipboard().setPanelOpen(false);
                system().preferences().setDark(false);
                search(QString());
            },
            .shows = [] {
                QQuickItem *clipboard = clipboardPanel(window);
                return !system().preferences().isDark() && (!clipboard || !clipboard->isVisible())
                    && searchShows(window, QString(), QString());
            },
            .crop = [] { return searchFrame(window); },
        },
        {
            .name = "search-calculation",
            .action = [](Tour &) { search(QStringLiteral("2+3*4")); },
            .shows = [] { return searchShows(window, QStringLiteral("2+3*4"), QStringLiteral("calc")); },
            .crop = [] { return searchFrame(window); },
        },
        {
            .name = "search-results",
            // Apps by name and keyword, a Settings page and the web search.
            .action = [](Tour &) { search(QStringLiteral("e")); },
            .shows = [] { return searchShows(window, QStringLiteral("e"), QStringLiteral("app-explorer")); },
            .crop = [] { return searchFrame(window); },
        },
        {
            .name = "search-results-dark",
            .action = [](Tour &) {
                system().preferences().setDark(true);
                search(QStringLiteral("9*(7-2)/3"));
            },
            .shows = [] {
                return system().preferences().isDark() && searchShows(window, QStringLiteral("9*(7-2)/3"), QStringLiteral("calc"));
            },
            .crop = [] { return searchFrame(window); },
        },
        {
            .name = "control-center-dark",
            .action = [](Tour &) { system().overlays().toggleControlCenter(); },
            .shows = [] { return system().preferences().isDark() && controlCenterShown(window); },
            .crop = [] { return frameOf(findItem(window, QStringLiteral("controlCenter")), 24); },
        },
        {
            .name = "control-center",
            .action = [](Tour &) { system().preferences().setDark(false); },
            .shows = [] { return !system().preferences().isDark() && controlCenterShown(window); },
            .crop = [] { return frameOf(findItem(window, QStringLiteral("controlCenter")), 24); },
        },
        {
            .name = "wifi-menu",
            .action = [](Tour &) {
                system().overlays().dismissOverlays();
                openQuaysidePassword(window);
            },
            .shows = [] { return !system().preferences().isDark() && wifiMenuShown(window); },
            .crop = [] { return barMenuFrame(window); },
        },
        {
            .name = "wifi-menu-dark",
            .action = [](Tour &) { system().preferences().setDark(true); },
            .shows = [] { return system().preferences().isDark() && wifiMenuShown(window); },
            .crop = [] { return barMenuFrame(window); },
        },
        {
            .name = "explorer-settings-general-dark",
            .action = [](Tour &) {
                if (MenuBarModel *bar = menuBar(window))
                    bar->close();
                system().overlays().dismissOverlays();
                showExplorerSettings(window, QStringLiteral("general"));
            },
            .shows = [] {
                return system().preferences().isDark()
                    && explorerSettingsShow(window, QStringLiteral("general"), "downloadFolderButton");
            },
            .crop = [] { return explorerSettingsFrame(window); },
        },
        {
            .name = "explorer-settings-privacy-dark",
            .action = [](Tour &) { showExplorerSettings(window, QStringLiteral("privacy")); },
            .shows = [] {
                return system().preferences().isDark()
                    && explorerSettingsShow(window, QStringLiteral("privacy"), "clearWebsiteDataButton");
            },
            .crop = [] { return explorerSettingsFrame(window); },
        },
        {
            .name = "explorer-settings-privacy",
            .action = [](Tour &) { system().preferences().setDark(false); },
            .shows = [] {
                return !system().preferences().isDark()
                    && explorerSettingsShow(window, QStringLiteral("privacy"), "clearWebsiteDataButton");
            },
            .crop = [] { return explorerSettingsFrame(window); },
        },
        {
            .name = "explorer-settings-general",
            .action = [](Tour &) { showExplorerSettings(window, QStringLiteral("general")); },
            .shows = [] {
                return !system().preferences().isDark()
                    && explorerSettingsShow(window, QStringLiteral("general"), "downloadFolderButton");
            },
            .crop = [] { return explorerSettingsFrame(window); },
        },
    };
}
