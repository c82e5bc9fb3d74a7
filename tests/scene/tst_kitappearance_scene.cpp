#include "App/SystemServices.h"
#include "Model/SystemState/SystemState.h"

#include "QmlScene.h"
#include "TestMain.h"

#include <QQuickItem>

namespace {

// Kit pieces that read the appearance: a rename field coloured by it, a title too wide for its
// width that scrolls unless motion is reduced, and a field made only after the appearance changed.
const char *const kKitAppearanceScene = R"(
import QtQuick
import OrvoOS

Window {
    width: 300; height: 200; visible: true
    property bool later: false
    property Item field: field
    property Item title: title
    property Item laterField: loader.item

    InlineRenameField { id: field; name: "Notes" }
    ScrollingTitle { id: title; y: 40; width: 40; text: "A title far wider than its forty pixels" }
    Item {
        y: 80
        Loader { id: loader; active: later; sourceComponent: InlineRenameField { name: "Later" } }
    }
}
)";

QColor fill(bool dark)
{
    return QColor(dark ? "#1e1e1e" : "#ffffff");
}

} // namespace

class KitAppearanceSceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The kit follows the preferences as they change, and a part made afterwards starts with the
    // new appearance.
    void kitColoursFollowTheDarkPreference_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light to dark") << false;
        QTest::newRow("dark to light") << true;
    }

    void kitColoursFollowTheDarkPreference()
    {
        QFETCH(bool, dark);
        QmlScene scene(kKitAppearanceScene);
        Preferences &preferences = scene.services().system().preferences();
        // Fixed, as a user's choice makes it: the automatic appearance would put the scene clock's
        // noon back at the next minute.
        preferences.setAutoAppearance(false);
        preferences.setIsDark(dark);
        QVERIFY(scene.ready());
        const auto colour = [](QQuickItem *item) { return item->property("color").value<QColor>(); };
        QCOMPARE(colour(scene.item("field")), fill(dark));

        preferences.setIsDark(!dark);
        QTRY_COMPARE(colour(scene.item("field")), fill(!dark));
        scene.window->setProperty("later", true);
        QTRY_VERIFY(scene.item("laterField"));
        QCOMPARE(colour(scene.item("laterField")), fill(!dark));
    }

    void reduceMotionStopsAKitTitleScrolling()
    {
        QmlScene scene(kKitAppearanceScene);
        Preferences &preferences = scene.services().system().preferences();
        QVERIFY(scene.ready());
        QQuickItem *title = scene.item("title");
        QVERIFY(title->property("scrolling").toBool());

        preferences.setReduceMotion(true);
        QTRY_VERIFY(!title->property("scrolling").toBool());
        preferences.setReduceMotion(false);
        QTRY_VERIFY(title->property("scrolling").toBool());
    }
};

ORVO_TEST_MAIN(KitAppearanceSceneTest)
#include "tst_kitappearance_scene.moc"
