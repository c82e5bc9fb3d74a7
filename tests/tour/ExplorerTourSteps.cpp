#include "ExplorerTourSteps.h"

#include "App/SystemServices.h"
#include "Apps/Explorer/Window/ExplorerWindow.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/SystemState/SystemState.h"
#include "Views/MenuBar/MenuBarModel.h"
#include "NetworkReachabilityFake.h"

#include "../unit/LoopbackServer.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>

namespace {

SystemServices *services = nullptr;
NetworkReachabilityFake *network = nullptr;
QQuickWindow *window = nullptr;
// Made at the first step, once the application exists; kept until the process ends.
LoopbackServer *server = nullptr;

const QByteArray kPage = R"html(<html><head><title>Harbour Notes</title></head>
<body style="margin:0;background:#fbfaf7;font-family:sans-serif;color:#222">
<div style="padding:28px 36px">
<h1 style="font-size:34px;margin:0 0 10px">Harbour Notes</h1>
<p style="font-size:17px;max-width:520px;line-height:1.5">The ferry leaves at ten past the hour.
Bring a coat: the wind on the quay is colder than the town. The lighthouse opens at noon.</p>
<img src="/lighthouse.svg" width="220" height="160" style="border-radius:10px">
<p style="font-size:15px;color:#666">Tide tables, timetables and the lighthouse's opening hours.</p>
</div></body></html>)html";

const QByteArray kPicture = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="220" height="160">
<rect width="220" height="160" fill="#7fb7e6"/><rect y="110" width="220" height="50" fill="#2f6d9e"/>
<rect x="95" y="40" width="30" height="75" fill="#f4f1ea"/><rect x="95" y="60" width="30" height="12" fill="#d9463b"/>
<polygon points="90,40 130,40 110,20" fill="#d9463b"/><circle cx="180" cy="35" r="16" fill="#ffd34d"/></svg>)svg";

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
    QQuickItem *app = explorerApp(key);
    QQuickItem *host = app ? findItem(app, QStringLiteral("explorerWebViewHost")) : nullptr;
    return tab && !tab->isLoading() && !tab->showsFavorites() && tab->title() == title && host && Tour::atRest(app)
        && host->isVisible() && system().windows().frontWindow() == key;
}

const WindowKey kExplorer = WindowKey::app(AppID::explorer);

void openPage()
{
    system().windows().open(AppID::explorer);
    if (model().selectedTab()->address() != page("/harbour").toString())
        model().selectedTab()->load(page("/harbour"));
}

std::optional<WindowKey> privateWindow;

} // namespace

QList<Tour::Step> explorerTourSteps(SystemServices &root, NetworkReachabilityFake &reachability)
{
    services = &root;
    network = &reachability;
    return {
        {
            .name = "explorer-page",
            .action = [](Tour &tour) {
                window = tour.window();
                if (!server) {
                    server = new LoopbackServer([](const LoopbackRequest &request) {
                        if (request.path == "/harbour")
                            return LoopbackResponse{200, {{"Content-Type", "text/html"}}, kPage, 0};
                        if (request.path == "/lighthouse.svg")
                            return LoopbackResponse{200, {{"Content-Type", "image/svg+xml"}}, kPicture, 0};
                        return LoopbackResponse{404, {{"Content-Type", "text/html"}}, "<title>Missing</title>", 0};
                    });
                }
                // The menu bar's menu left open before goes.
                if (QQuickItem *bar = findItem(window->contentItem(), QStringLiteral("menuBar"))) {
                    if (auto *menus = bar->property("menus").value<MenuBarModel *>())
                        menus->close();
                }
                system().overlays().dismissOverlays();
                system().preferences().setDark(false);
                openPage();
            },
            .shows = [] {
                return !system().preferences().isDark()
                    && pageShown(model().selectedTab(), QStringLiteral("Harbour Notes"), kExplorer);
            },
            .crop = [] { return windowFrame(kExplorer); },
        },
        {
            .name = "explorer-find",
            .action = [](Tour &) {
                ExplorerModel &explorer = model();
                explorer.setFindVisible(true);
                explorer.setFindText(QStringLiteral("lighthouse"));
                explorer.find(false);
            },
            .shows = [] {
                QQuickItem *app = explorerApp(kExplorer);
                QQuickItem *result = app ? findItem(app, QStringLiteral("explorerFindResult")) : nullptr;
                return model().findFound() == std::optional<bool>(true) && result && Tour::atRest(result);
            },
            .crop = [] { return windowFrame(kExplorer); },
        },
        {
            .name = "explorer-page-dark",
            .action = [](Tour &) {
                model().setFindVisible(false);
                model().setFindText(QString());
                system().preferences().setDark(true);
            },
            .shows = [] {
                return system().preferences().isDark() && !model().findVisible()
                    && pageShown(model().selectedTab(), QStringLiteral("Harbour Notes"), kExplorer);
            },
            .crop = [] { return windowFrame(kExplorer); },
        },
        {
            .name = "explorer-private",
            .action = [](Tour &) {
                system().preferences().setDark(false);
                privateWindow = WindowKey::fromString(system().windows().openNewBrowserWindow(true));
                if (!privateWindow)
                    return;
                ExplorerModel *privateModel = system().windows().browserModels().value(privateWindow->uuid());
                privateModel->selectedTab()->load(page("/harbour"));
            },
            .shows = [] {
                if (!privateWindow)
                    return false;
                ExplorerModel *privateModel = system().windows().browserModels().value(privateWindow->uuid());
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
                system().windows().focus(kExplorer.toString());
                // A loopback port that was free a moment ago: nothing answers there.
                QTcpServer probe;
                probe.listen(QHostAddress::LocalHost);
                const quint16 port = probe.serverPort();
                probe.close();
                model().selectedTab()->load(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
            },
            .shows = [] {
                QQuickItem *app = explorerApp(kExplorer);
                QQuickItem *error = app ? findItem(app, QStringLiteral("explorerErrorPage")) : nullptr;
                return model().selectedTab()->hasFailed() && error && Tour::atRest(error);
            },
            .crop = [] { return windowFrame(kExplorer); },
        },
        {
            .name = "explorer-offline-dark",
            .action = [](Tour &) {
                system().preferences().setDark(true);
                model().selectedTab()->load(page("/harbour"));
                network->set(NetworkReachability::Reachability::Disconnected);
            },
            .shows = [] {
                QQuickItem *app = explorerApp(kExplorer);
                QQuickItem *offline = app ? findItem(app, QStringLiteral("explorerOfflinePage")) : nullptr;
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
                network->set(NetworkReachability::Reachability::Online);
            },
            .shows = [] {
                QQuickItem *app = explorerApp(kExplorer);
                QQuickItem *offline = app ? findItem(app, QStringLiteral("explorerOfflinePage")) : nullptr;
                return !system().preferences().isDark() && offline && !offline->isVisible()
                    && pageShown(model().selectedTab(), QStringLiteral("Harbour Notes"), kExplorer);
            },
            .crop = [] { return windowFrame(kExplorer); },
        },
    };
}
