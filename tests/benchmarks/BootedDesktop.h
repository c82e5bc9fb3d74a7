#pragma once

#include "FrameCount.h"

#include "App/Startup.h"
#include "App/SystemServices.h"
#include "Model/SystemState/SystemState.h"

#include "LoopbackHost.h"
#include "TestMain.h"
#include "WifiBackendFake.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cstdio>

namespace Benchmark {

// The whole system started in its own window as the program starts it, in a private home, over
// the loopback host and a Wi-Fi host of its own, with the window's frames counted. It makes the
// application object, over the benchmark's arguments.
class BootedDesktop
{
public:
    BootedDesktop(int &argc, char **argv)
        : m_app(argc, argv)
        , m_services(hostWith(m_wifi))
    {
    }

    // Starts the system and waits for its desktop; false, with the reason printed where it is
    // known, when it does not get there.
    bool boot(FrameCount::Quiet quiet = FrameCount::Quiet::nothingDrawn)
    {
        if (!startSystem(m_services, m_engine))
            return false;
        m_window = qobject_cast<QQuickWindow *>(m_engine.rootObjects().constFirst());
        if (!m_window || !QTest::qWaitForWindowExposed(m_window, 20000))
            return false;
        frames.watch(*m_window, quiet);
        if (!QTest::qWaitFor([this] { return system().phase() == SystemState::Phase::desktop; }, 60000)) {
            std::fprintf(stderr, "the system did not reach the desktop\n");
            return false;
        }
        return true;
    }

    SystemServices &services() { return m_services; }
    QQmlEngine &engine() { return m_engine; }
    SystemState &system() { return m_services.system(); }
    QQuickWindow *window() const { return m_window; }

    // The first item of that object name that is shown; null when none is. It polishes nothing,
    // so looking while a figure is taken does not add to it.
    QQuickItem *shown(const QString &name) const { return shownIn(m_window->contentItem(), name); }

    FrameCount frames;

private:
    // Before the application object exists.
    struct PrivateHome
    {
        PrivateHome() { OrvoTest::isolateHome(); }
    };
    // After it.
    struct PreparedApplication : QGuiApplication
    {
        PreparedApplication(int &argc, char **argv)
            : QGuiApplication(argc, argv)
        {
            OrvoTest::prepareApplication();
        }
    };

    static QQuickItem *shownIn(QQuickItem *root, const QString &name)
    {
        if (!root->isVisible())
            return nullptr;
        if (root->objectName() == name)
            return root;
        for (QQuickItem *child : root->childItems()) {
            if (QQuickItem *found = shownIn(child, name))
                return found;
        }
        return nullptr;
    }

    static SystemServices::Host hostWith(WifiBackendFake &wifi)
    {
        makeSampleWifi(wifi);
        SystemServices::Host host = loopbackHost();
        host.wifi = &wifi;
        return host;
    }

    PrivateHome m_home;
    PreparedApplication m_app;
    WifiBackendFake m_wifi;
    SystemServices m_services;
    QQmlApplicationEngine m_engine;
    QQuickWindow *m_window = nullptr;
};

} // namespace Benchmark
