#include "App/Startup.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    // Closing the host window is one of the quit paths; it waits for the engine like the others.
    app.setQuitOnLastWindowClosed(false);
    QQmlApplicationEngine engine;
    if (!startSystem(engine))
        return 1;
    return app.exec();
}
