#include "App/Startup.h"

#include "App/BrowserStartup.h"
#include "App/HostCommands.h"
#include "App/QmlModule.h"
#include "CChromium/ChromiumRuntime.h"
#include "Model/Files/FilesModel.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Tags/TagStore.h"
#include "Platform/AppLifecycle.h"
#include "Platform/UserDefaults.h"
#include "Core/Localization/Localization.h"
#include "Platform/Relaunch/Relaunch.h"
#include "Kit/TextInput/FocusRelease.h"

#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QWindow>

namespace {

// The system's shortcuts work wherever the focus is, as the host's own menu commands would; F10
// shows them in the host menu.
void mountHostCommands(QWindow *window)
{
    if (!window)
        return;
    auto *commands = new HostCommands(*SystemState::current(), nullptr, window);
    commands->setHandler(HostCommands::Action::filesAsIcons,
                         [] { FilesModel::shared().setViewMode(FilesModel::ViewMode::icons); });
    commands->setHandler(HostCommands::Action::filesAsList,
                         [] { FilesModel::shared().setViewMode(FilesModel::ViewMode::list); });
    commands->setHandler(HostCommands::Action::quit, [] { AppLifecycle::shared().requestQuit(); });
    commands->mountShortcuts(window);
    window->setProperty("hostCommands", QVariant::fromValue(commands));
}

// A preference write that fails keeps its changes and is retried; the user hears of it once.
void reportFailedPreferenceSaves(SystemState &system)
{
    QObject::connect(&UserDefaults::standard(), &UserDefaults::saveFailed, &system, [&system](const QString &reason) {
        system.notify(Banner{QUuid::createUuid(), AppID::settings, L(QStringLiteral("Settings Not Saved")),
                             LF(QStringLiteral("%@. Your changes are kept and saving is retried."), {reason}),
                             std::nullopt},
                      false);
    });
}

} // namespace

bool startSystem(QQmlApplicationEngine &engine, ChromiumRuntime *webEngine)
{
    // The system's own typeface, whatever the host's desktop uses.
    QGuiApplication::setFont(QFont(QStringLiteral("Inter")));
    // Text keeps greyscale edges: subpixel edges fringe with colour wherever text is drawn into a
    // layer, as pressed buttons are. Read when the first window's scene graph starts.
    qputenv("QSG_DISTANCEFIELD_ANTIALIASING", "gray");
    // File and symbol icons come from the freedesktop theme even where the host sets none.
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    addOrvoImportPath(engine);
    AppLifecycle &lifecycle = AppLifecycle::shared();
    lifecycle.installSignalHandlers();
    Relaunch::setQuitAction([] { AppLifecycle::shared().requestQuit(); });
    // Quitting waits for changes to files still under way, so none is cut short.
    lifecycle.setPendingWork([] { return FilesModel::shared().pendingOperations() + TagStore::pendingItemEdits(); });
    lifecycle.didFinishLaunching();
    if (!webEngine) {
        static ChromiumRuntime none(ChromiumRuntime::Options{});
        webEngine = &none;
    }
    startBrowser(*webEngine, *SystemState::create(nullptr, nullptr), lifecycle, QCoreApplication::instance());
    // A click outside the field being edited ends its editing.
    FocusRelease::install();
    engine.load(QUrl(QStringLiteral("qrc:/OrvoOS/App/MainWindow.qml")));
    if (engine.rootObjects().isEmpty())
        return false;
    mountHostCommands(qobject_cast<QWindow *>(engine.rootObjects().constFirst()));
    reportFailedPreferenceSaves(*SystemState::current());
    return true;
}
