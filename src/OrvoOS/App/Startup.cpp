#include "App/Startup.h"

#include "App/QmlModule.h"
#include "Platform/AppLifecycle.h"
#include "Support/Relaunch/Relaunch.h"

#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>

bool startSystem(QQmlApplicationEngine &engine)
{
    // The system's own typeface, whatever the host's desktop uses.
    QGuiApplication::setFont(QFont(QStringLiteral("Inter")));
    // File and symbol icons come from the freedesktop theme even where the host sets none.
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    addOrvoImportPath(engine);
    AppLifecycle &lifecycle = AppLifecycle::shared();
    lifecycle.installSignalHandlers();
    Relaunch::setQuitAction([] { AppLifecycle::shared().requestQuit(); });
    lifecycle.didFinishLaunching();
    engine.load(QUrl(QStringLiteral("qrc:/OrvoOS/App/MainWindow.qml")));
    return !engine.rootObjects().isEmpty();
}
