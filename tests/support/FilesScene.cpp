/*
 * Builds a window over the test root, fills it with QML items and finds those items again by
 * object name and shown name. Both ways of opening go through makeWindow, which overwrites the raw
 * pointers, so closeWindow has to run between two openings. The finders answer null when nothing
 * matches.
 */
#include "FilesScene.h"

#include "App/QmlModule.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilesViewState.h"

#include "SceneQuery.h"
#include "TryWaits.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// m_clock is declared before m_services, so it is built before its address is passed here and
// outlives the services that use it.
FilesScene::FilesScene(Time time)
    : m_services(time == Time::manual ? &m_clock : nullptr)
{
}

FilesScene::~FilesScene()
{
    // Members are destroyed after this body, so the engine goes while the root it was attached to
    // still exists.
    closeWindow();
}

bool FilesScene::openWindow(QSize size)
{
    makeWindow(size);
    return show();
}

bool FilesScene::openFiles(const std::function<void()> &beforeShown)
{
    makeWindow(QSize(900, 600));
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/OrvoOS/Apps/Files/FilesApp.qml")));
    app = fillWindow(component);
    if (!app)
        return false;
    // The app and window pointers are already set here, so the callback may call addRouter.
    if (beforeShown)
        beforeShown();
    return show();
}

void FilesScene::makeWindow(QSize size)
{
    engine = new QQmlEngine;
    addOrvoImportPath(*engine);
    m_services.root().attach(*engine);
    window = new QQuickWindow;
    window->resize(size);
}

QQuickItem *FilesScene::fillWindow(QQmlComponent &component)
{
    auto *item = qobject_cast<QQuickItem *>(component.create());
    if (!item) {
        qWarning() << component.errors();
        return nullptr;
    }
    // This sets the visual parent only, which does not own the item; closeWindow therefore deletes
    // it. The size is copied once and does not follow a later resize.
    item->setParentItem(window->contentItem());
    item->setSize(window->size());
    return item;
}

bool FilesScene::show()
{
    window->show();
    if (QTest::qWaitForWindowExposed(window, OrvoTest::kWaitMs))
        return true;
    qWarning("the Files scene's window never showed");
    return false;
}

bool FilesScene::addRouter()
{
    QQmlComponent component(engine);
    component.setData("import QtQuick\nimport OrvoOS\nRightClickRouter { z: 29; system: SystemState }",
                      QUrl(QStringLiteral("qrc:/FilesSceneRouter.qml")));
    router = fillWindow(component);
    return router != nullptr;
}

void FilesScene::closeWindow()
{
    // Each pointer is cleared after its delete, so closing twice, as when a test closes and the
    // destructor follows, does nothing the second time.
    delete router;
    router = nullptr;
    delete app;
    app = nullptr;
    delete window;
    window = nullptr;
    delete engine;
    engine = nullptr;
}

FilesModel &FilesScene::model()
{
    return m_services.root().files();
}

bool FilesScene::settled()
{
    return QTest::qWaitFor([&] { return !model().loading() && !model().operations().operationsPending(); },
                           OrvoTest::kWaitMs);
}

QQuickItem *FilesScene::itemNamed(QQuickItem *root, FilesViewState::ViewMode mode, const QString &name)
{
    const bool icons = mode == FilesViewState::ViewMode::icons;
    for (QQuickItem *item : SceneQuery::visibleNamed(root, icons ? QStringLiteral("filesIconCell") : QStringLiteral("filesListRow"))) {
        if (item->property("name").toString() == name)
            return item;
    }
    return nullptr;
}

QQuickItem *FilesScene::itemNamed(const QString &name)
{
    return itemNamed(app, model().view().viewMode(), name);
}

QQuickItem *FilesScene::pathComponent(QQuickItem *root, const QString &name)
{
    for (QQuickItem *component : SceneQuery::visibleNamed(root, QStringLiteral("filesPathComponent"))) {
        // The texts must be exactly this one name, so a component showing no name, or two, does
        // not match.
        if (SceneQuery::texts(SceneQuery::visibleNamed(component, QStringLiteral("filesPathName"))) == QStringList{name})
            return component;
    }
    return nullptr;
}

QPointF FilesScene::centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

void FilesScene::click(QQuickItem *item, Qt::KeyboardModifiers modifiers)
{
    // On a null item this fails the test but returns from click only; the calling test function
    // runs on.
    QVERIFY(item);
    QTest::mouseClick(window, Qt::LeftButton, modifiers, centreOf(item).toPoint());
}
