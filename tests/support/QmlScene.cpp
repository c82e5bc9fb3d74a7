/*
 * Builds a window from QML text and gives tests ways to show it, find its items and send it keys.
 * Both constructors settle which services to use and then share load(), which leaves window null
 * on failure. ready() and active() return false for a null window, while item() and type() need
 * one that loaded.
 */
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
    // The window goes while the engine and the services behind its items still exist.
    window.reset();
}

void QmlScene::load(const char *qml)
{
    addOrvoImportPath(engine);
    // Import path and services must be in place before create(), which resolves the imports and
    // runs the first bindings.
    m_services->attach(engine);
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/test/Scene.qml")));
    window.reset(qobject_cast<QQuickWindow *>(component.create()));
    if (!window)
        qWarning() << component.errors();
}

namespace {

// A loaded machine (the whole suite runs in parallel, each test on its own X server with software
// GL) can take seconds to show a first window.
constexpr int kShowTimeoutMs = 20000;

} // namespace

bool QmlScene::ready()
{
    return window && QTest::qWaitForWindowExposed(window.get(), kShowTimeoutMs);
}

bool QmlScene::active()
{
    if (!window)
        return false;
    window->requestActivate();
    return QTest::qWaitForWindowActive(window.get(), kShowTimeoutMs);
}

QQuickItem *QmlScene::item(const char *property) const
{
    // Null when the property is missing or holds no item.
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
