/*
 * Builds a test's scene in layers, each resting on the one before: startServer(), then
 * makeServices(), which takes the API address from the server, then show(), which loads the QML
 * over the services' root.
 */
#include "AccountApiScene.h"

#include "SceneQuery.h"
#include "TryWaits.h"

#include <QTest>

void AccountApiScene::startServer()
{
    server = std::make_unique<LoopbackHttpServer>(LoopbackHttpServer::Scheme::https);
}

void AccountApiScene::closeAll()
{
    scene.reset();
    services.reset();
    server.reset();
}

void AccountApiScene::makeServices(Clock &clock, const std::optional<SoftwareUpdate::Setup> &update)
{
    services = std::make_unique<TestServices>(&clock, TestServices::unansweredWeather(), server->url("/api/"), update);
}

bool AccountApiScene::show(const char *qml)
{
    scene = std::make_unique<QmlScene>(qml, services->root());
    return scene->active();
}

QQuickItem *AccountApiScene::shown(const QString &name)
{
    return SceneQuery::visibleNamed(window()->contentItem(), name).value(0);
}

QString AccountApiScene::textOf(const QString &name)
{
    return shown(name) ? shown(name)->property("text").toString() : QString();
}

void AccountApiScene::click(const QString &name)
{
    QTRY_VERIFY(shown(name));
    // QTRY_VERIFY leaves only click() when it times out, so the caller runs on; here the item is
    // known to be shown.
    QQuickItem *item = shown(name);
    QTRY_VERIFY(SceneQuery::settled(item));
    QTest::mouseClick(window(), Qt::LeftButton, {}, SceneQuery::centreOf(item));
}
