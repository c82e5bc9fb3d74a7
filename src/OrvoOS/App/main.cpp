#include "App/BrowserStartup.h"
#include "App/Startup.h"
#include "App/SystemServices.h"
#include "CChromium/ChromiumRuntime.h"
#include "Core/Logging/LogCategories.h"
#include "Platform/AppPaths.h"
#include "Platform/HeapArenas.h"
#include "Platform/HomeClaim.h"
#include "Platform/SessionBus.h"
#include "Platform/TeardownLimit.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QScopeGuard>
#include <QWindow>

namespace {

// How long a later copy waits for the running one to take its request; one still starting on a
// busy machine answers well within it.
constexpr int kAnswerWaitMs = 30000;

// A copy started while another runs on the same home only brings that one to the front.
int bringRunningCopyForward(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (HomeClaim::askToComeForward(AppPaths::supportDir(), kAnswerWaitMs))
        return 0;
    qCWarning(lcLifecycle) << "OrvoOS is already running for this user's files and did not answer, so this copy ends";
    return 1;
}

void comeForward(QWindow *window)
{
    window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->requestActivate();
}

} // namespace

int main(int argc, char *argv[])
{
    HeapArenas::limit();
    // Before the web engine or Qt connects to a bus.
    SessionBus::keepToTheGivenBus();
    // Outlasts everything below, so that no job stuck on a disk keeps the process after its end.
    TeardownLimit teardown;
    // Claimed before anything reads or writes the home, the web engine's preparation included.
    const std::unique_ptr<HomeClaim> claim = HomeClaim::take(AppPaths::supportDir());
    if (!claim)
        return bringRunningCopyForward(argc, argv);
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
    QObject::connect(claim.get(), &HomeClaim::forwardRequested, window, [window] { comeForward(window); });
    claim->listen();
    const int code = app.exec();
    releaseFocusBeforeTeardown();
    teardown.arm(code);
    return code;
}
