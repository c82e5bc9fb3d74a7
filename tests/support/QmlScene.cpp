#include "QmlScene.h"

#include "SceneQuery.h"
#include "TestServices.h"

#include "App/QmlModule.h"
#include "App/SystemServices.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>

QmlScene::QmlScene(const char *qml, Clock *clock)
    : m_ownServices(std::make_unique<TestServices>(clock))
    , m_services(&m_ownServices->root())
{
    load(qml);
}

QmlScene::QmlScene(const char *qml, SystemServices &services)
    : m_services(&services)
{
    load(qml);
}

QmlScene::~QmlScene()
{
    window.reset();
}

void QmlScene::load(const char *qml)
{
    addOrvoImportPath(engine);
    m_services->attach(engine);
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/test/Scene.qml")));
    window.reset(qobject_cast<QQuickWindow *>(component.create()));
    if (!window)
        qWarning() << component.errors();
}

bool QmlScene::ready()
{
    return window && QTest::qWaitForWindowExposed(window.get());
}

bool QmlScene::active()
{
    if (!window)
        return false;
    window->requestActivate();
    return QTest::qWaitForWindowActive(window.get());
}

QQuickItem *QmlScene::item(const char *property) const
{
    return window->property(property).value<QQuickItem *>();
}

QQuickItem *QmlScene::named(const char *objectName) const
{
    return SceneQuery::firstNamed(window.get(), objectName);
}

void QmlScene::type(const char *text)
{
    for (const char *c = text; *c; ++c)
        QTest::keyClick(window.get(), *c);
}
