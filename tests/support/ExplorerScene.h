#pragma once

#include "App/Startup.h"
#include "App/SystemServices.h"
#include "Apps/Explorer/Window/ExplorerWindow.h"
#include "CChromium/ChromiumRuntime.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/SystemState/SystemState.h"

#include "LoopbackHttpServer.h"
#include "EngineModule.h"
#include "SceneQuery.h"
#include "TestServices.h"
#include "TryWaits.h"
#include "Waits.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>
#include <memory>

// What the scene tests of Explorer share: the running system over the real engine and a loopback
// server, with the Explorer window open and standing still, and ways to find its parts.
class ExplorerScene : public QObject
{
public:
    explicit ExplorerScene(ChromiumRuntime &runtime) : m_runtime(runtime) {}

protected:
    static inline const WindowKey kExplorer = WindowKey::app(AppID::explorer);

    ChromiumRuntime &m_runtime;
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<TestServices> m_services;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    // Whether the engine's module is imported before the system starts, or only with the engine
    // at the first page, as the program does (the test expects its warnings there).
    bool m_engineModuleFirst = true;

    // Serves pages with the handler, starts the system (running beforeWindow once it exists),
    // boots it to the desktop and opens Explorer. Fails the calling test function on any step.
    void startExplorer(LoopbackHttpServer::Script pages, const std::function<void()> &beforeWindow = {})
    {
        QVERIFY2(m_runtime.bridge(), "the engine library did not load");
        if (m_engineModuleFirst) {
            const QString importError = importEngineModule();
            QVERIFY2(importError.isEmpty(), qPrintable(importError));
        }
        m_server = std::make_unique<LoopbackHttpServer>();
        m_server->fallback(std::move(pages));
        m_services = std::make_unique<TestServices>();
        m_engine = std::make_unique<QQmlApplicationEngine>();
        QVERIFY(startSystem(m_services->root(), *m_engine, &m_runtime));
        if (beforeWindow)
            beforeWindow();
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
        QVERIFY(m_window);
        system().setPrewarmingSystemUI(false);
        system().finishBoot();
        m_window->requestActivate();
        // A loaded machine can take longer than the default five seconds to start the system.
        QVERIFY(QTest::qWaitForWindowActive(m_window, OrvoTest::kWaitMs));
        QTRY_COMPARE(system().phase(), SystemState::Phase::desktop);
        system().windows().open(AppID::explorer);
        QTRY_VERIFY(view() && view()->isFront());
        // The window has grown out of the Dock and stands still.
        QTRY_VERIFY(settled(inWindow("explorerAddressField")));
    }

    // Ends the engine's pages and sessions before the system goes.
    void stopExplorer()
    {
        bool done = false;
        m_runtime.shutdown([&] { done = true; });
        QTRY_VERIFY(done);
        m_engine.reset();
        m_services.reset();
    }

    SystemState &system() { return m_services->root().system(); }
    BrowserServices &browser() { return *m_services->root().browser(); }
    ExplorerModel &model() { return *browser().mainModel(); }
    BrowserTab *tab() { return model().selectedTab(); }
    void closeAllButOneTab()
    {
        while (model().tabCount() > 1)
            model().close(model().tabs().constLast());
    }
    QUrl page(const QByteArray &path) const { return QUrl(QString::fromLatin1(m_server->origin() + path)); }

    // The app item of the Explorer window with that key.
    QQuickItem *app(const WindowKey &key = kExplorer)
    {
        for (QQuickItem *found : SceneQuery::named(m_window->contentItem(), QStringLiteral("explorerApp"))) {
            auto *window = found->findChild<ExplorerWindow *>(QStringLiteral("explorerWindow"));
            if (window && window->windowKey() == key.toString())
                return found;
        }
        return nullptr;
    }

    ExplorerWindow *view(const WindowKey &key = kExplorer)
    {
        QQuickItem *found = app(key);
        return found ? found->findChild<ExplorerWindow *>(QStringLiteral("explorerWindow")) : nullptr;
    }

    QQuickItem *inWindow(const char *name, const WindowKey &key = kExplorer)
    {
        QQuickItem *found = app(key);
        return found ? SceneQuery::named(found, QString::fromLatin1(name)).value(0) : nullptr;
    }

    // Shown where it stays, inside the window: it does not move for a while.
    bool settled(QQuickItem *item)
    {
        if (!item || !item->isVisible() || item->width() <= 0)
            return false;
        const QRectF before = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        OrvoTest::expectNothingFor(200);
        const QRectF after = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return item->isVisible() && before == after
            && QRectF(0, 0, m_window->width(), m_window->height()).contains(after);
    }

    QPoint centre(QQuickItem *item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    static bool loaded(BrowserTab *tab) { return !tab->isLoading() && !tab->showsFavorites(); }

    void load(BrowserTab *tab, const QByteArray &path)
    {
        tab->load(page(path));
        QTRY_VERIFY_WITH_TIMEOUT(loaded(tab) && tab->address() == page(path).toString(), 30000);
    }
};
