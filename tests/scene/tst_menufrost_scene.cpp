#include "Model/Menus/ContextMenuCenter.h"
#include "Model/SystemState/Preferences.h"
#include "Model/SystemState/SystemState.h"
#include "Views/MenuBar/MenuBarModel.h"

#include "QmlScene.h"
#include "RunningSystem.h"
#include "TestMain.h"
#include "Waits.h"

#include <QQuickItem>

#include <memory>

namespace {

// A window whose left half is black and right half white, with a menu lying across the edge.
const char *const kMenuFrostScene = R"(
import QtQuick
import QtQuick.Window
import OrvoOS

Window {
    id: scene
    width: 320; height: 200; visible: true
    property bool frosted: true

    Item {
        id: behind
        anchors.fill: parent
        Rectangle { color: "white"; anchors.fill: parent }
        Rectangle { color: "black"; width: 160; height: parent.height }
    }
    MenuPanel {
        objectName: "panel"
        x: 60; y: 40
        width: 200
        backdrop: scene.frosted ? behind : null
        Item { width: 10; height: 112 }
    }
}
)";

double grey(QRgb pixel)
{
    return qGray(pixel) / 255.0;
}

// The item that blurs for a menu panel, once shown.
QQuickItem *frostOf(QQuickItem *panel)
{
    QQuickItem *loader = RunningSystem::named(panel, QStringLiteral("materialBlur"));
    return loader ? loader->property("item").value<QQuickItem *>() : nullptr;
}

bool revealed(QQuickItem *frost)
{
    QQuickItem *shaded = frost ? RunningSystem::named(frost, QStringLiteral("blurShaded")) : nullptr;
    return shaded && shaded->isVisible() && shaded->opacity() == 1.0;
}

bool contains(const QQuickItem *ancestor, const QQuickItem *item)
{
    for (const QQuickItem *i = item; i; i = i->parentItem()) {
        if (i == ancestor)
            return true;
    }
    return false;
}

// The panel's frost blurs an item that holds `beneath` and not the panel itself.
bool frostsOver(QQuickItem *panel, const QQuickItem *beneath)
{
    QQuickItem *frost = frostOf(panel);
    if (!frost || !revealed(frost))
        return false;
    auto *source = frost->property("source").value<QQuickItem *>();
    return source && contains(source, beneath) && !contains(source, panel);
}

} // namespace

class MenuFrostSceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Across the sharp edge behind the menu: frosted, the edge is smeared yet the dark side still
    // shows; flat, the edge reads through sharply; with reduced transparency nothing shows through.
    void theMenuFrostsWhatLiesBehind_data()
    {
        QTest::addColumn<bool>("frosted");
        QTest::addColumn<bool>("reduce");
        QTest::newRow("frosted") << true << false;
        QTest::newRow("nothing to blur") << false << false;
        QTest::newRow("reduced transparency") << true << true;
    }

    void theMenuFrostsWhatLiesBehind()
    {
        QFETCH(bool, frosted);
        QFETCH(bool, reduce);
        QmlScene scene(kMenuFrostScene);
        scene.services().system().preferences().setReduceTransparency(reduce);
        scene.window->setProperty("frosted", frosted);
        QVERIFY(scene.ready());
        QQuickItem *panel = scene.named("panel");
        QVERIFY(panel);
        if (frosted && !reduce)
            QTRY_VERIFY(revealed(frostOf(panel)));
        else
            QVERIFY(!frostOf(panel));

        const QImage image = scene.window->grabWindow().scaled(scene.window->size());
        const auto across = [&](int distance) {
            return grey(image.pixel(160 + distance, 100)) - grey(image.pixel(160 - distance, 100));
        };
        if (reduce) {
            QCOMPARE(across(3), 0.0);
            QCOMPARE(across(60), 0.0);
        } else if (frosted) {
            QVERIFY2(across(3) < 0.08, qPrintable(QString::number(across(3))));
            QVERIFY2(across(60) > 0.2, qPrintable(QString::number(across(60))));
        } else {
            QVERIFY2(across(3) > 0.25, qPrintable(QString::number(across(3))));
        }
    }

    // In the running desktop the dropdowns and context menus frost over the windows, and the
    // tiling panel over its own window's content.
    void menusFrostTheWindowsBeneathThem()
    {
        RunningSystem s;
        QVERIFY(s.start());
        s.system().windows().open(AppID::files);
        QQuickItem *windows = s.named(QStringLiteral("windows"));
        QTRY_VERIFY(s.named(QStringLiteral("windowContentArea")));
        QQuickItem *content = s.named(QStringLiteral("windowContentArea"));

        auto *menus = s.named(QStringLiteral("menuBar"))->property("menus").value<MenuBarModel *>();
        menus->click(QStringLiteral("logo"));
        QTRY_VERIFY(s.named(QStringLiteral("dropdown")));
        QQuickItem *dropdown = s.named(QStringLiteral("dropdown"));
        QTRY_VERIFY(frostsOver(dropdown, windows));
        menus->close();

        QTest::mouseClick(s.window, Qt::RightButton, {}, content->mapToScene(QPointF(400, 300)).toPoint());
        QTRY_VERIFY(s.services.root().menus().isOpen());
        QQuickItem *contextMenu = s.named(QStringLiteral("contextMenu"));
        QTRY_VERIFY(frostsOver(contextMenu, windows));
        s.services.root().menus().close();

        QQuickItem *green = s.named(QStringLiteral("trafficLight.zoom"));
        QVERIFY(RunningSystem::settled(green));
        QTest::mouseMove(s.window, green->mapToScene(QPointF(5, -30)).toPoint());
        QTest::mouseMove(s.window, green->mapToScene(QPointF(5, 5)).toPoint());
        QTRY_VERIFY(s.named(QStringLiteral("tilePanel")));
        QQuickItem *tilePanel = s.named(QStringLiteral("tilePanel"));
        QTRY_VERIFY(frostsOver(tilePanel, content));
        QVERIFY(!contains(frostOf(tilePanel)->property("source").value<QQuickItem *>(), windows));

        // The pointer leaves the window's corner first: hover areas there must not outlive it.
        QTest::mouseMove(s.window, QPoint(600, 20));
        QTRY_VERIFY(!tilePanel->isVisible());
    }

    // An open menu over a still window prepares and draws no frames.
    void anOpenMenuDrawsNothingWhileNothingChanges()
    {
        RunningSystem s;
        QVERIFY(s.start());
        s.system().windows().open(AppID::files);
        auto *menus = s.named(QStringLiteral("menuBar"))->property("menus").value<MenuBarModel *>();
        menus->click(QStringLiteral("logo"));
        QTRY_VERIFY(s.named(QStringLiteral("dropdown")));
        QTRY_VERIFY(revealed(frostOf(s.named(QStringLiteral("dropdown")))));

        // The window's entrance and the desktop's settling end within a few seconds: the first
        // quiet second counts.
        const OrvoTest::FrameWork work = OrvoTest::firstIdleStretch(s.window, 1000);
        QCOMPARE(work.prepared, 0);
        QCOMPARE(work.drawn, 0);
        QVERIFY(menus->dropdownShown());
    }
};

ORVO_TEST_MAIN(MenuFrostSceneTest)
#include "tst_menufrost_scene.moc"
