#include "Model/AppID.h"
#include "Model/SystemState/SystemState.h"

#include "RunningSystem.h"
#include "SceneQuery.h"
#include "TestMain.h"

#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// The share of the item's rectangle whose pixels change when the item is hidden: how much of it
// the item draws itself, rather than what lies under it.
double drawnShare(QQuickWindow *window, QQuickItem *item)
{
    const QImage shown = window->grabWindow();
    const qreal opacity = item->opacity();
    item->setOpacity(0);
    const QImage hidden = window->grabWindow();
    item->setOpacity(opacity);
    const qreal scale = shown.devicePixelRatio();
    const QRectF scene = item->mapRectToScene(item->boundingRect());
    const QRect area = QRectF(scene.topLeft() * scale, scene.size() * scale).toAlignedRect() & shown.rect();
    if (area.isEmpty())
        return 0;
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = hidden.pixel(x, y);
            if (std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))}) > 16)
                ++changed;
        }
    }
    return double(changed) / (double(area.width()) * area.height());
}

// The first shown item of that name in the visual tree: delegates and loaded items are no QObject
// children of the window.
QQuickItem *shownNamed(QQuickItem *root, const QString &name)
{
    return SceneQuery::visibleNamed(root, name).value(0);
}

QQuickItem *firstText(QQuickItem *root)
{
    if (!root->property("text").toString().isEmpty() && root->isVisible())
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = firstText(child))
            return found;
    }
    return nullptr;
}

} // namespace

// A machine without working OpenGL draws with the software renderer, which runs no shaders:
// whatever a user needs still draws there, effects falling back to their plain form.
class SoftwareDesktopSceneTest : public QObject
{
    Q_OBJECT

public:
    SoftwareDesktopSceneTest() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

private Q_SLOTS:
    void dockWindowAndMenuDraw()
    {
        RunningSystem s;
        QVERIFY(s.start());
        QQuickWindow *window = s.window;
        QCOMPARE(window->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
        QQuickItem *root = window->contentItem();

        // Every app icon of the Dock, not only the Trash.
        const QStringList apps{QStringLiteral("files"), QStringLiteral("explorer"), QStringLiteral("music")};
        for (const QString &app : apps) {
            QQuickItem *icon = nullptr;
            QTRY_VERIFY((icon = shownNamed(root, QStringLiteral("dockIcon-") + app)));
            QVERIFY2(SceneQuery::settled(icon), qPrintable(app));
            QTRY_VERIFY2(drawnShare(window, icon) > 0.4, qPrintable(app));
        }

        // A window's content.
        s.system().windows().open(AppID::files);
        QQuickItem *content = nullptr;
        QTRY_VERIFY((content = shownNamed(root, QStringLiteral("windowContentLoader"))));
        QVERIFY(SceneQuery::settled(content));
        // Its text and pictures, over a material of much the same shade.
        QTRY_VERIFY(drawnShare(window, content) > 0.02);

        // A menu of the menu bar, with its rows.
        QQuickItem *appName = shownNamed(root, QStringLiteral("appName"));
        QVERIFY(appName && SceneQuery::settled(appName));
        QTest::mouseClick(window, Qt::LeftButton, {}, SceneQuery::centreOf(appName));
        QQuickItem *dropdown = nullptr;
        QTRY_VERIFY((dropdown = shownNamed(root, QStringLiteral("dropdown"))));
        QVERIFY(SceneQuery::settled(dropdown));
        QTRY_VERIFY(drawnShare(window, dropdown) > 0.5);
        QQuickItem *row = firstText(dropdown);
        QVERIFY(row);
        QTRY_VERIFY(drawnShare(window, row) > 0.05);

        // Nothing of all that made an OpenGL context: the software OpenGL driver, and the compiler
        // it brings, would cost tens of megabytes for a scene that draws none of it.
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY(!mapped.contains("_dri.so"));
        QVERIFY(!mapped.contains("libLLVM"));
    }
};

ORVO_TEST_MAIN(SoftwareDesktopSceneTest)
#include "tst_softwaredesktop_scene.moc"
