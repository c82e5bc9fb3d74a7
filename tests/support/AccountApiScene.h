#pragma once

#include "LoopbackHttpServer.h"
#include "QmlScene.h"
#include "TestServices.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <memory>
#include <optional>

class Clock;

// For a scene test over a test root whose account API is a loopback HTTPS server, made afresh for
// each test, that answers only the routes the test gives it; the scene's items found, read and
// clicked by object name. The server is trusted once LoopbackHttpServer::trustTestCA() has run.
class AccountApiScene
{
protected:
    void startServer();
    // The scene goes first, then the root it shows, then the server the root asks.
    void closeAll();

    // The root over the clock and the server, with the software update's places and key when given.
    void makeServices(Clock &clock, const std::optional<SoftwareUpdate::Setup> &update = std::nullopt);
    // The scene over that root, made the active window for keys; false when it is not.
    bool show(const char *qml);

    QQuickWindow *window() { return scene->window.get(); }
    QQuickItem *shown(const QString &name);
    QString textOf(const QString &name);
    // Clicks the middle of the item once it stands still where it is shown.
    void click(const QString &name);

    std::unique_ptr<LoopbackHttpServer> server;
    std::unique_ptr<TestServices> services;
    std::unique_ptr<QmlScene> scene;
};
