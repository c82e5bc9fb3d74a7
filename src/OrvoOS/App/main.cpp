#include "App/BrowserStartup.h"
#include "App/SingleCopy.h"
#include "App/Startup.h"
#include "App/SystemServices.h"
#include "CChromium/ChromiumRuntime.h"
#include "Platform/GraphicsCaches.h"
#include "Platform/HeapArenas.h"
#include "Platform/HomeClaim.h"
#include "Platform/SessionBus.h"
#include "Platform/TeardownLimit.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QScopeGuard>
#include <QWindow>

int main(int argc, char *argv[])
{
    HeapArenas::limit();
    // Before the web engine or Qt connects to a bus.
    SessionBus::keepToTheGivenBus();
    // Outlasts everything below, so that no job stuck on a disk keeps the process after its end.
    TeardownLimit teardown;
    // Claimed before anything reads or writes the home, the web engine's preparation included.
    int exitCode = 0;
    const std::unique_ptr<HomeClaim> claim = SingleCopy::claimHome(argc, argv, &exitCode);
    if (!claim)
        return exitCode;
    // Read by the graphics libraries as the window's first frame is drawn, and by the web engine's
    // processes as they start.
    GraphicsCaches::keepOffFullDisks();
    // The web engine's installation is picked, and the process prepared for it, before the
    // application object exists; the engine itself opens at the first page load.
    const std::unique_ptr<ChromiumRuntime> webEngine = prepareBrowserEngine(argc, argv);
    QGuiApplication app(argc, argv);
    // Closing the host window is one of the quit paths; it waits for the engine like the others.
    app.setQuitOnLastWindowClosed(false);
    // After the system's pages, before the application object.
    const auto releaseEngine = qScopeGuard([&webEngine] { webEngine->release(); });
    // Every service, made once; the engine goes first, since its singletons are the root's.
    SystemServices services;
    QQmlApplicationEngine engine;
    if (!startSystem(services, engine, webEngine.get()))
        return 1;
    auto *window = qobject_cast<QWindow *>(engine.rootObjects().constFirst());
    SingleCopy::answerLaterStarts(*claim, services.lifecycle(), window);
    const int code = app.exec();
    releaseFocusBeforeTeardown();
    teardown.arm(code);
    return code;
}
