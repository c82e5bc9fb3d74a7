/*
 * Takes the browser window through a loaded page, tabs, start page, history, downloads, a private
 * window, a failed load and being offline, with a picture frame for each. Pages come from a
 * loopback server made in the first step; a second server withholds its answer to keep one tab
 * loading. The steps share file-level pointers and hand tabs, panels, the appearance and even a
 * held mouse button on to the next, so they need the order listed. Items are looked up by object
 * name in the Qt Quick tree, with null for no match.
 */
#include "ExplorerTourSteps.h"

#include "App/SystemServices.h"
#include "Apps/Explorer/Window/ExplorerPanels.h"
#include "Apps/Explorer/Window/ExplorerWindow.h"
#include "Model/Browser/BrowserHistory.h"
#include "Model/Browser/BrowserPrefs.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/BrowserWindows.h"
#include "Model/Browser/DownloadItem.h"
#include "Model/Browser/DownloadsManager.h"
#include "Model/Browser/ExplorerFind.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/Browser/PageQuestions.h"
#include "Model/Browser/TouchIcons.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Views/MenuBar/MenuBarModel.h"
#include "NetworkReachabilityFake.h"
#include "TourClock.h"

#include "LoopbackHttpServer.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// Takes requests and answers none until told to: the page of a tab that goes on loading. Once told,
// it answers every request, held or new, with that page.
class HeldAnswers
{
public:
    HeldAnswers()
    {
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, &m_server, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied until
            // it gives null.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                m_sockets.append(socket);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // The request is read and dropped unparsed, so whatever the path, the answer
                    // is the same page.
                    socket->readAll();
                    // Marks a socket that has sent something. A browser may open a connection
                    // without using it yet, and release() must not answer one of those.
                    socket->setProperty("asked", true);
                    if (!m_page.isEmpty())
                        answer(socket);
                });
                // The socket deletes itself once the connection ends, which is why the list holds
                // guarded pointers.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // No port is given, so the system picks a free one; url() reads it back.
        m_server.listen(QHostAddress::LocalHost);
    }

    QUrl url(const QByteArray &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()) + QString::fromLatin1(path));
    }

    void release(const QByteArray &page)
    {
        // Stored before the loop, so that a request arriving later finds a page and is answered
        // from readyRead. An empty page would count as not released.
        m_page = page;
        // Sockets that have closed in the meantime are null here and are passed over.
        for (const QPointer<QTcpSocket> &socket : std::as_const(m_sockets)) {
            if (socket && socket->property("asked").toBool())
                answer(socket);
        }
    }

private:
    void answer(QTcpSocket *socket)
    {
        // readyRead can fire more than once for a single request, and release() can meet a socket
        // already answered; the flag keeps it to one response per connection.
        if (socket->property("answered").toBool())
            return;
        socket->setProperty("answered", true);
        // Content-Length counts the bytes of the page, as QByteArray::size() does, so the browser
        // knows where the body ends.
        socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: text/html\r\nContent-Length: "
                      + QByteArray::number(m_page.size()) + "\r\n\r\n" + m_page);
        // Closes after the pending bytes have been written, in keeping with the Connection: close
        // header.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QList<QPointer<QTcpSocket>> m_sockets;
    QByteArray m_page;
};

// Set by explorerTourSteps() and not owned here; the steps' callbacks capture nothing and reach
// the application through these.
SystemServices *services = nullptr;
NetworkReachabilityFake *network = nullptr;
TourClock *dayClock = nullptr;
// Null until the first step's action takes it from the tour, so no helper that searches the window
// can run before that.
QQuickWindow *window = nullptr;
// Made at the first step, once the application exists; kept until the process ends.
LoopbackHttpServer *server = nullptr;
HeldAnswers *held = nullptr;

// The title is what the readiness checks compare, and the word "lighthouse" in the text is what
// the find step searches for. Changing either means changing those steps too.
const QByteArray kPage = R"html(<html><head><title>Harbour Notes</title></head>
<body style="margin:0;background:#fbfaf7;font-family:sans-serif;color:#222">
<div style="padding:28px 36px">
<h1 style="font-size:34px;margin:0 0 10px">Harbour Notes</h1>
<p style="font-size:17px;max-width:520px;line-height:1.5">The ferry leaves at ten past the hour.
Bring a coat: the wind on the quay is colder than the town. The lighthouse opens at noon.</p>
<img src="/lighthouse.svg" width="220" height="160" style="border-radius:10px">
<p style="font-size:15px;color:#666">Tide tables, timetables and the lighthouse's opening hours.</p>
</div></body></html>)html";

const QByteArray kTides = R"html(<html><head><title>Tide Tables</title></head>
<body style="font-family:sans-serif;margin:28px 36px"><h1>Tide Tables</h1><p>High water 06:12 and 18:40.</p></body></html>)html";

const QByteArray kTimetable = R"html(<html><head><title>Ferry Timetable</title></head>
<body style="font-family:sans-serif;margin:28px 36px"><h1>Ferry Timetable</h1><p>Every hour, ten past.</p></body></html>)html";

// Referenced by the harbour page as /lighthouse.svg and drawn at the same 220 by 160 as its img
// tag.
const QByteArray kPicture = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="220" height="160">
<rect width="220" height="160" fill="#7fb7e6"/><rect y="110" width="220" height="50" fill="#2f6d9e"/>
<rect x="95" y="40" width="30" height="75" fill="#f4f1ea"/><rect x="95" y="60" width="30" height="12" fill="#d9463b"/>
<polygon points="90,40 130,40 110,20" fill="#d9463b"/><circle cx="180" cy="35" r="16" fill="#ffd34d"/></svg>)svg";

// A touch icon: a lighthouse on the sea under a blue sky.
QByteArray lighthouseIcon()
{
    // Painted back to front on a square of 120: sky, sea from y 84 to 120, tower from 34 to 90, a
    // red band on it, then the roof with its tip at y 16.
    QImage image(120, 120, QImage::Format_ARGB32);
    image.fill(QColor(0x7f, 0xb7, 0xe6));
    QPainter painter(&image);
    painter.fillRect(0, 84, 120, 36, QColor(0x2f, 0x6d, 0x9e));
    painter.fillRect(48, 34, 24, 56, QColor(0xf4, 0xf1, 0xea));
    painter.fillRect(48, 50, 24, 10, QColor(0xd9, 0x46, 0x3b));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xd9, 0x46, 0x3b));
    painter.drawPolygon(QPolygon({QPoint(44, 34), QPoint(76, 34), QPoint(60, 16)}));
    // The painter has to let go of the image before it is saved.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file suffix to take it from; it must agree with
    // the image/png type the server sends.
    image.save(&buffer, "PNG");
    return png;
}

SystemState &system()
{
    return services->system();
}

ExplorerModel &model()
{
    return *services->browser()->mainModel();
}

QUrl page(const QByteArray &path)
{
    return QUrl(QString::fromLatin1(server->origin() + path));
}

// Depth first over the visual children, with the root itself included, so the first match in child
// order wins.
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// The view of the window with that key.
QQuickItem *explorerApp(const WindowKey &key)
{
    // Breadth first with a queue. The private window has a view with the same object names, so the
    // name alone doesn't settle it: the view's window key must match, and the search goes on past
    // a view that belongs to another window.
    QList<QQuickItem *> pending{window->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (item->objectName() == QStringLiteral("explorerApp")) {
            auto *view = item->findChild<ExplorerWindow *>(QStringLiteral("explorerWindow"));
            if (view && view->windowKey() == key.toString())
                return item;
        }
        pending += item->childItems();
    }
    return nullptr;
}

// An unknown window gives an empty rectangle. A frame at (100, 50) of 800 by 600 is moved down to
// y 82.5 and then widened by 24 on each side, giving (76, 58.5) and 848 by 648.
QRectF windowFrame(const WindowKey &key)
{
    const auto state = system().windows().windowState(key);
    if (!state)
        return {};
    // Window frames are in desktop coordinates, under the menu bar.
    return state->frame.translated(0, 32.5).adjusted(-24, -24, 24, 24);
}

bool pageShown(BrowserTab *tab, const QString &title, const WindowKey &key)
{
    // The tab's state comes from the model and the rest from the view: a finished load isn't
    // enough while the window is still moving, its web view is hidden or another window is in
    // front.
    QQuickItem *app = explorerApp(key);
    QQuickItem *host = app ? findItem(app, QStringLiteral("explorerWebViewHost")) : nullptr;
    return tab && !tab->isLoading() && !tab->showsFavorites() && tab->title() == title && host && Tour::atRest(app)
        && host->isVisible() && system().windows().frontWindow() == key;
}

const WindowKey kExplorer = WindowKey::app(AppID::explorer);

void openPage()
{
    system().windows().open(AppID::explorer);
    // Loads only when the tab is somewhere else, so a tab already on the harbour page isn't
    // reloaded.
    if (model().selectedTab()->address() != page("/harbour").toString())
        model().selectedTab()->load(page("/harbour"));
}

// Empty until the private step opens its window; the error step closes the window through it.
std::optional<WindowKey> privateWindow;

ExplorerWindow *explorerView()
{
    QQuickItem *app = explorerApp(kExplorer);
    return app ? app->findChild<ExplorerWindow *>(QStringLiteral("explorerWindow")) : nullptr;
}

QQuickItem *inExplorer(const char *name)
{
    QQuickItem *app = explorerApp(kExplorer);
    return app ? findItem(app, QString::fromLatin1(name)) : nullptr;
}

// Chips are named after their tab's id, so the lookup still finds the right one after tabs have
// moved. A null tab gives a null chip.
QQuickItem *chip(BrowserTab *tab)
{
    return tab ? inExplorer(qPrintable(QStringLiteral("tabChip-") + tab->idText())) : nullptr;
}

// The item must not be null; the result is in window coordinates, ready for the mouse events.
QPointF centre(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

// The tab's half of pageShown(): it needs no window, so it also works for tabs in the background.
bool loadedPage(BrowserTab *tab, const QString &title)
{
    return tab && !tab->isLoading() && !tab->showsFavorites() && tab->title() == title;
}

// Every tab of the window, each chip at rest in the strip.
bool chipsAtRest()
{
    const QList<BrowserTab *> tabs = model().tabs();
    return std::all_of(tabs.cbegin(), tabs.cend(), [](BrowserTab *tab) { return Tour::atRest(chip(tab)); });
}

// Down to the one tab on the harbour page.
void closeAllButTheFirstTab()
{
    // Takes the last tab each time, so the first one survives, and stops at one so that the window
    // is never left without a tab.
    while (model().tabCount() > 1)
        model().close(model().tabs().constLast());
}

// Where a dragged chip was pressed and is now held, in window coordinates.
QPointF dragStart;
// Kept from the drag step to the next one, which moves the pointer back from here before it lets
// go.
QPointF dragHeld;

// Moves the held pointer to a point in steps far enough apart in time for the strip to take each.
void movePointer(QPointF from, QPointF to, int steps)
{
    // Starts at 1 because the pointer is already at the first point: from (100, 20) to (108, 20)
    // in two steps it visits (104, 20) and (108, 20).
    for (int i = 1; i <= steps; ++i) {
        Tour::pause(25);
        QTest::mouseMove(window, (from + (to - from) * i / steps).toPoint());
    }
}

bool panelShown(const char *name)
{
    return Tour::atRest(inExplorer(name));
}

// Set by the downloads step and cancelled by the private step; not to be used outside that span.
DownloadItem *runningDownload = nullptr;

// Visits of earlier days, oldest first as they happened, for the History panel's day groups.
void recordEarlierVisits()
{
    BrowserHistory &history = services->browser()->history();
    // The shifts are in seconds: a day is 86400, so -day - 3000 is 50 minutes before this time
    // yesterday.
    const qint64 day = 24 * 60 * 60;
    const QList<std::tuple<qint64, const char *, const char *>> visits = {
        {-3 * day - 3600, "https://library.example/catalogue", "Catalogue · Town Library"},
        {-3 * day, "https://weather.example/coast", "Coastal Forecast"},
        {-day - 7200, "https://maps.example/quay", "The Quay · Maps"},
        {-day - 3000, "https://radio.example/shipping", "Shipping Forecast · Radio"},
        {-day, "https://lighthouse.example/visit", "Visiting the Lighthouse"},
    };
    // Each visit is recorded while the tour's clock is shifted, which is how it gets a time in the
    // past. Titles are read as UTF-8 because some contain a middle dot.
    for (const auto &[shift, url, title] : visits)
        dayClock->at(shift, [&] { history.record(QUrl(QString::fromLatin1(url)), QString::fromUtf8(title)); });
}

} // namespace

QList<Tour::Step> explorerTourSteps(SystemServices &root, NetworkReachabilityFake &reachability, TourClock &tourClock)
{
    // The addresses are kept, so all three objects must outlive the steps returned here.
    services = &root;
    network = &reachability;
    dayClock = &tourClock;
    return {
        {
            .name = "explorer-page",
            .action = [](Tour &tour) {
                window = tour.window();
                // The servers are made once; running the step again reuses them and the port that
                // the pages' addresses contain.
                if (!server) {
                    held = new HeldAnswers;
                    server = new LoopbackHttpServer;
                    server->answer("/harbour", {.status = 200, .body = kPage, .contentType = "text/html"});
                    server->answer("/tides", {.status = 200, .body = kTides, .contentType = "text/html"});
                    // The path ends in the site's name, as the address function set below builds
                    // it from the key.
                    server->answer("/icons/lighthouse.example",
                                   {.status = 200, .body = lighthouseIcon(), .contentType = "image/png"});
                    server->answer("/lighthouse.svg", {.status = 200, .body = kPicture, .contentType = "image/svg+xml"});
                    // Any other path, such as the icon of a site without one, gets a 404.
                    server->fallback([](const LoopbackHttpServer::Request &) {
                        return LoopbackHttpServer::Answer{.status = 404, .body = "<title>Missing</title>",
                                                          .contentType = "text/html"};
                    });
                    // Favourites' icons come from the tour's server: one site has an icon.
                    services->browser()->touchIcons().setAddressOf([](const QString &key) {
                        return QUrl(QString::fromLatin1(server->origin()) + QStringLiteral("/icons/") + key);
                    });
                }
                // The menu bar's menu left open before goes.
                if (QQuickItem *bar = findItem(window->contentItem(), QStringLiteral("menuBar"))) {
                    if (auto *menus = bar->property("menus").value<MenuBarModel *>())
                        menus->close();
                }
                system().overlays().dismissOverlays();
                system().preferences().setDark(false);
                // Recorded before the page is opened, so the history receives the visits in the
                // order of their times.
                recordEarlierVisits();
                openPage();
            },
            .shows = [] {
                return !system().preferences().isDark()
                    && pageShown(model().selectedTab(), QStringLiteral("Harbour Notes"), kExplorer);
            },
            .crop = [] { return windowFrame(kExplorer); },
        },
        {
            .name = "explorer-page-question",
            // The page asks for a name: the question covers only its own page.
            .action = [](Tour &) {
                BrowserTab *tab = model().selectedTab();
                // The question is built by the page dialog code itself, with the site's authority
                // as its origin, then handed to the tab directly; no script has to run in the
                // page.
                ConfirmRequest request = PageQuestions::dialog(
                    {PageQuestion::Kind::prompt, QStringLiteral("Which boat should the log book follow?"),
                     QStringLiteral("Kittiwake"), {}},
                    tab->engine().url().authority());
                // An empty handler, so an answer to the question would go nowhere.
                request.fieldAction = [](const QString &) {};
                tab->dialog()->setRequest(request);
            },
            .shows = [] {
                QQuickItem *app = explorerApp(kExplorer);
                QQuickItem *dialog = app ? findItem(app, QStringLiteral("explorerPageDialog")) : nullptr;
                return model().selectedTab()->dialog()->hasRequest() && dialog
                    && Tour::atRest(findItem(dialog, QStringLiteral("confirmCard")));
            },
            .crop = [] { return windowFrame(kExplorer); },
        },
        {
            .name = "explorer-find",
            .action = [](Tour &) {
                // The question from the step before still covers the page and has to go before the
                // search.
                model().selectedTab()->dialog()->setRequest(std::nullopt);
                ExplorerModel &explorer = model();
                explorer.find()->setVisible(true);
                explorer.find()->setText(QStringLiteral("lighthouse"));
                explorer.find()->search(false);
            },
            .shows = [] {
                QQuickItem *app = explorerApp(kExplorer);
                QQuickItem *result = app ? findItem(app, QStringLiteral("explorerFindResult")) : nullptr;
                // The result is an optional: unset and false both fail here, so the picture needs
                // a search that has finished with a match.
                return model().find()->found() == std::optional<bool>(true) && result && Tour::atRest(result);
            },
            .crop = [] { return windowFrame(kExplorer); },
        },
        {
            .name = "explorer-page-dark",
            .action = [](Tour &) {
                // The search text is cleared along with the bar, so neither stays behind for the
                // following pictures.
                model().find()->setVisible(false);
                model().find()->setText(QString());
                system().preferences().setDark(true);
            },
            .shows = [] {
                return system().preferences().isDark() && !model().find()->visible()
                    && pageShown(model().selectedTab(), QStringLiteral("Harbour Notes"), kExplorer);
            },
            .crop = [] { return windowFrame(kExplorer); },
        },
        {
            .name = "explorer-tabs-loading",
            .action = [](Tour &) {
                system().preferences().setDark(false);
                // A tab in the background waits to load until it is chosen.
                BrowserTab *tides = model().newTab(page("/tides"), nullptr, true, nullptr);
                // The tab must finish loading while it is selected, since the next line puts it in
                // the background.
                Tour::waitFor([tides] { return loadedPage(tides, QStringLiteral("Tide Tables")); });
                // This address belongs to the server that withholds its answer, so the tab stays
                // in its loading state until the next step releases it.
                model().newTab(held->url("/timetable"), nullptr, true, tides);
            },
            .shows = [] {
                const QList<BrowserTab *> tabs = model().tabs();
                // The three tabs are checked by position: harbour, tides, then the selected one,
                // which must still be loading.
                return !system().preferences().isDark() && tabs.size() == 3
                    && loadedPage(tabs.at(0), QStringLiteral("Harbour Notes"))
                    && loadedPage(tabs.at(1), QStringLiteral("Tide Tables")) && model().selectedTab() == tabs.at(2)
                    && tabs.at(2)->isLoading() && chipsAtRest();
            },
            // The loading tab's spinners turn.
            .settles = false,
            .crop = [] { return windowFrame(kExplorer); },
        },
        {
            .name = "explorer-tab-dragged-out",
            .action = [](Tour &) {
                // Answers the request held since the step before, so the third tab can finish.
                held->release(kTimetable);
                BrowserTab *tides = model().tabs().value(1);
                Tour::waitFor([] { return loadedPage(model().tabs().value(2), QStringLiteral("Ferry Timetable")); });
                // The press aims at the chip's centre, so the strip must have stopped moving
                // first.
                Tour::waitFor(chipsAtRest);
                // Pressed, moved past the tremble, then well below the strip, and held there.
                dragStart = centre(chip(tides));
                QTest::mousePress(window, Qt::LeftButton, {}, dragStart.toPoint());
                movePointer(dragStart, dragStart + QPointF(8, 0), 2);
                // With the press at (200, 60) the pointer goes to (208, 60) first and ends at
                // (290, 210). The button stays down, and the next step depends on that.
                dragHeld = dragStart + QPointF(90, 150);
                movePointer(dragStart + QPointF(8, 0), dragHeld, 6);
            },
            .shows = [] {
                QQuickItem *ghost = findItem(window->contentItem(), QStringLiteral("draggedTabGhost"));
                QQuickItem *left = chip(model().tabs().value(1));
                // The chip left in the strip is faded to a quarter while its ghost follows the
                // pointer.
                return system().pages().tabDragging() && ghost && Tour::atRest(ghost) && left
                    && qFuzzyCompare(left->opacity(), 0.25);
            },
            .crop = [] { return windowFrame(kExplorer); },
        },
        {
            .name = "explorer-start-page",
            .action = [](Tour &) {
                // The chip goes back where it was.
                movePointer(dragHeld, dragStart, 6);
                // Released at the point of the press, so the drag ends without moving the tab to
                // another place or window.
                QTest::mouseRelease(window, Qt::LeftButton, {}, dragStart.toPoint());
                // Tabs are closed only after the drag is over, since one of them is the tab being
                // dragged.
                Tour::waitFor([] { return !system().pages().tabDragging(); });
                // Off the chips, so that no tooltip opens.
                QTest::mouseMove(window, QPoint(2, window->height() - 2));
                closeAllButTheFirstTab();
                const auto favorite = [](const char *name, const QString &url) {
                    return Favorite{QUuid::createUuid(), QString::fromUtf8(name), url};
                };
                // Two favourites lead to the tour's own server and the others to example sites. Of
                // those, lighthouse.example is the one whose icon the server has.
                services->browser()->prefs().setFavorites({
                    favorite("Harbour Notes", page("/harbour").toString()),
                    favorite("Tide Tables", page("/tides").toString()),
                    favorite("Lighthouse Society", QStringLiteral("https://lighthouse.example/")),
                    favorite("Weather", QStringLiteral("https://weather.example/")),
                    favorite("Maps", QStringLiteral("https://maps.example/")),
                    favorite("Library", QStringLiteral("https://library.example/")),
                    favorite("Radio", QStringLiteral("https://radio.example/")),
                });
                // No address is given, and the favourites are then shown explicitly, which makes
                // this the home tab.
                model().newTab(std::nullopt, nullptr, true, nullptr)->showFavorites();
            },
            .shows = [] {
                // Two tabs: the harbour page kept by the clean-up and the new home tab.
                return model().tabCount() == 2 && model().selectedTab()->isHome() && chipsAtRest()
                    && Tour::atRest(inExplorer("explorerFavoritesHome")) && !system().preferences().isDark();
            },
            .crop = [] { return windowFrame(kExplorer); },
        },
        {
            .name = "explorer-start-page-dark",
            .action = [](Tour &) { system().preferences().setDark(true); },
            .shows = [] {
                return system().preferences().isDark() && model().selectedTab()->isHome()
                    && Tour::atRest(inExplorer("explorerFavoritesHome"));
            },
            .crop = [] { return windowFrame(kExplorer); },
        },
        {
            .name = "explorer-history",
            .action = [](Tour &) {
                system().preferences().setDark(false);
                // The selected tab is the start page, so closing it leaves the harbour page alone
                // in the window.
                model().close(model().selectedTab());
                explorerView()->escape();
                explorerView()->panels()->setShowHistory(true);
            },
            .shows = [] {
                // Waits for the page as well as the panel, since the harbour tab has only just
                // come to the front again.
                return !system().preferences().isDark() && model().tabCount() == 1
                    && pageShown(model().selectedTab(), QStringLiteral("Harbour Notes"), kExplorer)
                    && panelShown("historyPanel");
            },
            .crop = [] { return windowFrame(kExplorer); },
        },
        {
            .name = "explorer-history-dark",
            .action = [](Tour &) { system().preferences().setDark(true); },
            .shows = [] { return system().preferences().isDark() && panelShown("historyPanel"); },
            .crop = [] { return windowFrame(kExplorer); },
        },
        {
            .name = "explorer-downloads",
            .action = [](Tour &) {
                system().preferences().setDark(false);
                explorerView()->panels()->setShowHistory(false);
                DownloadsManager &downloads = services->browser()->downloads();
                // No transfer takes place: the item is registered by hand and its numbers are
                // filled in below. The callback is empty, as there is nothing to act on.
                DownloadItem *done = downloads.begin(QStringLiteral("Harbour map.pdf"), [] {});
                // The engine's file, complete: it takes its name as the download finishes.
                if (const std::optional<QString> partial = downloads.partialPath()) {
                    downloads.place(done, QStringLiteral("Harbour map.pdf"), *partial);
                    // Creates an empty file at the partial path; the temporary QFile closes it at
                    // the end of the statement. It must exist before finish() below.
                    QFile(*partial).open(QIODevice::WriteOnly);
                }
                // Both counts are equal before finish(), so the item reads as complete.
                done->setTotalBytes(2'412'000);
                done->setReceivedBytes(2'412'000);
                downloads.finish(done);
                runningDownload = downloads.begin(QStringLiteral("Tide tables 2027.zip"), [] {});
                runningDownload->setTotalBytes(8'400'000);
                runningDownload->setReceivedBytes(3'150'000);
                // 3,150,000 of 8,400,000 bytes is 0.375, a bar a little over a third full. The
                // progress is set apart from the two counts, so all three must be kept in
                // agreement.
                runningDownload->setProgress(3'150'000.0 / 8'400'000.0);
                // The "Download Finished" banner is not what this picture shows.
                system().overlays().clearBanners();
            },
            .shows = [] {
                // The action never opens the downloads panel itself, so this also waits for the
                // view to report it open, and for the history panel's item to be gone from the
                // tree.
                return !system().preferences().isDark() && explorerView()->panels()->showDownloads()
                    && !explorerView()->panels()->showHistory() && !inExplorer("historyPanel") && panelShown("downloadsPanel")
                    && panelShown("explorerDownloadsButton") && system().overlays().bannerCount() == 0;
            },
            .crop = [] { return windowFrame(kExplorer); },
        },
        {
            .name = "explorer-downloads-dark",
            .action = [](Tour &) { system().preferences().setDark(true); },
            .shows = [] { return system().preferences().isDark() && panelShown("downloadsPanel"); },
            .crop = [] { return windowFrame(kExplorer); },
        },
        {
            .name = "explorer-private",
            .action = [](Tour &) {
                system().preferences().setDark(false);
                DownloadsManager &downloads = services->browser()->downloads();
                // The unfinished download is cancelled first, then the finished one is cleared, so
                // the list holds neither when the private window opens.
                downloads.cancel(runningDownload);
                downloads.clearFinished();
                explorerView()->panels()->setShowDownloads(false);
                privateWindow = system().windows().apps().openWindow(AppID::explorer, {.isPrivate = true});
                // Without a window there is nothing to load, and the check below stays false.
                if (!privateWindow)
                    return;
                // Each browser window has its own model, found by the window's uuid; model() would
                // give the main window's instead.
                ExplorerModel *privateModel = services->browser()->windows().models().value(privateWindow->uuid());
                privateModel->selectedTab()->load(page("/harbour"));
            },
            .shows = [] {
                if (!privateWindow)
                    return false;
                // Looked up anew at each check, not kept from the action, so a model that is gone
                // gives null and the check fails.
                ExplorerModel *privateModel = services->browser()->windows().models().value(privateWindow->uuid());
                return privateModel
                    && pageShown(privateModel->selectedTab(), QStringLiteral("Harbour Notes"), *privateWindow);
            },
            .crop = [] { return privateWindow ? windowFrame(*privateWindow) : QRectF(); },
        },
        {
            .name = "explorer-error",
            .action = [](Tour &) {
                if (privateWindow)
                    system().windows().close(privateWindow->toString());
                // The main window is brought to the front again, as pageShown() in a later step
                // requires it there.
                system().windows().focus(kExplorer.toString());
                // A loopback port that was free a moment ago: nothing answers there.
                QTcpServer probe;
                // Listening without a port number makes the system hand out a free one. It is read
                // before close(), after which the server no longer has it, and the load is then
                // refused.
                probe.listen(QHostAddress::LocalHost);
                const quint16 port = probe.serverPort();
                probe.close();
                model().selectedTab()->load(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
            },
            .shows = [] {
                QQuickItem *app = explorerApp(kExplorer);
                QQuickItem *error = app ? findItem(app, QStringLiteral("explorerErrorPage")) : nullptr;
                // The tab must have failed and the error page must have come to rest; the failure
                // alone can come before the page is drawn.
                return model().selectedTab()->hasFailed() && error && Tour::atRest(error);
            },
            .crop = [] { return windowFrame(kExplorer); },
        },
        {
            .name = "explorer-offline-dark",
            .action = [](Tour &) {
                system().preferences().setDark(true);
                // The load starts before the network is reported as disconnected and replaces the
                // failed address, so the tab has the harbour page to show once it is online again.
                model().selectedTab()->load(page("/harbour"));
                network->set(NetworkReachability::Reachability::Disconnected);
            },
            .shows = [] {
                QQuickItem *app = explorerApp(kExplorer);
                QQuickItem *offline = app ? findItem(app, QStringLiteral("explorerOfflinePage")) : nullptr;
                // Opacity and visibility are read directly instead of through atRest(), because
                // the page has a symbol that keeps moving.
                return system().preferences().isDark() && offline && offline->opacity() == 1 && offline->isVisible();
            },
            // The symbol pulses.
            .settles = false,
            .crop = [] { return windowFrame(kExplorer); },
        },
        {
            .name = "explorer-online-again",
            .action = [](Tour &) {
                system().preferences().setDark(false);
                // No load is started here: the page expected below is the one requested in the
                // step before.
                network->set(NetworkReachability::Reachability::Online);
            },
            .shows = [] {
                QQuickItem *app = explorerApp(kExplorer);
                QQuickItem *offline = app ? findItem(app, QStringLiteral("explorerOfflinePage")) : nullptr;
                // The offline page must still be in the tree but hidden, and the harbour page
                // visible in its place.
                return !system().preferences().isDark() && offline && !offline->isVisible()
                    && pageShown(model().selectedTab(), QStringLiteral("Harbour Notes"), kExplorer);
            },
            .crop = [] { return windowFrame(kExplorer); },
        },
    };
}
