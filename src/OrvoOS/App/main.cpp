#include "App/BrowserStartup.h"
#include "App/Startup.h"
#include "App/SystemServices.h"
#include "CChromium/ChromiumRuntime.h"
#include "Platform/SessionBus.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QScopeGuard>

int main(int argc, char *argv[])
{
    // Before the web engine or Qt connects to a bus.
    SessionBus::keepToTheGivenBus();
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
    const int code = app.exec();
    releaseFocusBeforeTeardown();
    return code;
}
