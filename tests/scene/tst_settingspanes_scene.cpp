/*
 * Loads one Settings page at a time into a window, works it with simulated mouse and key input,
 * and checks both what the page shows and what the preferences hold afterwards. Each test has QML
 * source built around its page, hands it to a new QmlScene, finds items by object name and reaches
 * the models through SystemServices. Model time comes from a ManualClock that the tests move on by
 * hand, while layout, animation and image loading are waited for with settled and the QTRY macros.
 * The helper methods all work on the one current scene, so a test has to load before it uses any
 * of them.
 */
#include "App/SystemServices.h"
#include "Core/WorkScheduler/WorkScheduler.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Windows/ConfirmCenter.h"

#include "ManualClock.h"
#include "QmlScene.h"
#include "SceneInput.h"
#include "SceneQuery.h"
#include "TestMain.h"
#include "Waits.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

using namespace SceneQuery;

namespace {

// Image.Ready: its load has ended, with a picture or without one.
constexpr int kImageReady = 1;

// One pane beside the Dock, under the menu overlay and the confirm dialog, as the desktop stacks
// them.
QByteArray sceneOf(const char *pane, bool withDock)
{
    // The text in pane is pasted in as the element's type, so it must name a QML type the two
    // imports provide. The page and the Dock keep the default z of 0, so the router at 29, the
    // menus at 30 and the dialog at 40 lie above them whatever the order of declaration.
    return QByteArray(R"(
import QtQuick
import OrvoOS

Window {
    width: 1000; height: 800
    visible: true

    Item {
        id: back
        anchors.fill: parent
    }
    )") + pane + R"( {
        objectName: "pane"
        width: 640; height: 700
        WindowEnvironment.windowKey: "app:settings"
    }
)" + (withDock ? R"(
    DockView {
        objectName: "dock"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: DesktopSpace.dockBottomMargin
        backdrop: back
    }
)" : "") + R"(
    RightClickRouter { anchors.fill: parent; z: 29; system: SystemState }
    ContextMenuOverlay { anchors.fill: parent; z: 30 }
    ConfirmDialog { anchors.fill: parent; z: 40 }
}
)";
}

// The Orvo + page in a window whose render budget the test sets, as the window layer does.
const char *const kBudgetedPlusPage = R"(
import QtQuick
import OrvoOS

Window {
    id: window
    width: 1000; height: 800
    visible: true
    property alias minimized: budget.minimized
    property int gradientSteps: 0

    WindowBudget { id: budget; focused: true }
    OrvoPlusPage {
        objectName: "pane"
        width: 640; height: 700
        WindowEnvironment.windowKey: "app:settings"
        WindowEnvironment.renderBudget: budget.budget
        onGlowChanged: ++window.gradientSteps
    }
}
)";

// Mapping through the scene gives the right point however deeply the item is nested or scrolled.
// For an item 40 by 20 whose corner lies at (100, 50) in the scene, the result is (120, 60).
QPointF paneCentreOf(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

} // namespace

// The clock is one object for the whole run and is not set back between tests. The time test still
// expects 21:41, so the advances made by the tests before it must together stay under a minute.
// Members are destroyed in reverse order, which lets the scene go before the clock and the source
// it was given pointers to.
class SettingsPanesSceneTest : public QObject
{
    Q_OBJECT

    ManualClock clock{QDateTime(QDate(2026, 6, 15), QTime(21, 41))};
    // Kept as a member because the scene receives a bare pointer into these bytes, which thus
    // stays valid for as long as the scene lives.
    QByteArray qml;
    std::unique_ptr<QmlScene> scene;

    // Dereferences the scene, as the accessors below do in turn, so it may be called only between
    // a load and cleanup.
    SystemServices &root() { return scene->services(); }
    Preferences &preferences() { return root().system().preferences(); }
    QQuickWindow *window() { return scene->window.get(); }
    // Gives the first visible match, or null when there is none, which lets callers poll it in
    // QTRY_VERIFY until the item appears.
    QQuickItem *shown(const QString &name) { return visibleNamed(window()->contentItem(), name).value(0); }

    bool load(const char *pane, bool withDock = false) { return loadScene(sceneOf(pane, withDock)); }

    // The result says whether the scene came up active. Callers wrap it in QVERIFY so that a page
    // that fails to load ends the test there.
    bool loadScene(const QByteArray &source)
    {
        qml = source;
        scene = std::make_unique<QmlScene>(qml.constData(), &clock);
        return scene->active();
    }

    // A null item fails the test here, but QVERIFY returns only from this helper, so the caller
    // still runs its next line.
    void click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton)
    {
        QVERIFY(item);
        // Pending layout is applied first; otherwise the centre could be worked out from a
        // position the item is about to leave.
        polish(window()->contentItem());
        QTest::mouseClick(window(), button, {}, paneCentreOf(item).toPoint());
    }

    // Matches on the row's text as well as its object name, and gives null while no such row is
    // visible.
    QQuickItem *menuRow(const QString &title)
    {
        return visibleNamedText(window()->contentItem(), "rowTitle", title);
    }

    // Waits for the row, clicks it, moves the model clock on and returns only when no menu row is
    // visible, so that an open menu cannot catch the test's next click.
    void choose(const QString &title)
    {
        QTRY_VERIFY(menuRow(title));
        click(menuRow(title));
        clock.advance(1000);
        QTRY_VERIFY(visibleNamed(window()->contentItem(), "rowTitle").isEmpty());
    }

private Q_SLOTS:
    // Qt Test runs this after each test function and each data row, failed ones included, so the
    // next one starts without a window left over.
    void cleanup() { scene.reset(); }

    // The Dock grows while the slider moves, not only when it is let go.
    void dockSizeSliderMovesTheDockLive()
    {
        QVERIFY(load("DesktopDockPage", true));
        QQuickItem *slider = shown("dockSizeSlider");
        QVERIFY(slider);
        QVERIFY(settled(slider));
        QQuickItem *dock = shown("dock");
        const qreal before = dock->width();
        // The press lands 8 to the right of the knob's left edge, at half the slider's height. The
        // drag ends 40 beyond the slider's right edge, so the value has to stop at its maximum,
        // the 88 checked below.
        const QPointF knob = slider->mapToScene(QPointF(slider->property("knobX").toReal() + 8, slider->height() / 2));
        const QPointF end = slider->mapToScene(QPointF(slider->width() + 40, slider->height() / 2));
        qreal midwayWidth = 0;
        double midwaySize = 0;
        // The callback samples the size and the Dock's width while the button is still down. The
        // polish in it is needed because a changed size reaches the width only through layout.
        SceneInput::drag(window(), knob, end, -1, -1, [&] {
            midwaySize = preferences().dock()->dockIconSize();
            polish(window()->contentItem());
            midwayWidth = dock->width();
        });
        QVERIFY(midwaySize > 46);
        QVERIFY(midwayWidth > before);
        QCOMPARE(preferences().dock()->dockIconSize(), 88.0);
        QTRY_VERIFY(textsHolding(shown("dockSizeRow"), QStringLiteral("88 pt icons.")).size() == 1);
    }

    // Three chosen in the panel, one already listed: two are added and the first of them shown;
    // the menu of a photo takes it off the list.
    void photosAddedThroughThePanelAndRemovedFromTheirMenu()
    {
        QTemporaryDir dir;
        QStringList paths;
        for (const char *name : {"listed.png", "dunes.png", "sea.png"}) {
            QImage image(40, 25, QImage::Format_RGB32);
            image.fill(Qt::darkYellow);
            paths.append(dir.filePath(QLatin1String(name)));
            QVERIFY(image.save(paths.last()));
        }
        QVERIFY(load("WallpaperPage"));
        WallpaperPreferences &wallpaper = *preferences().wallpaper();
        wallpaper.setWallpaperPhotos({paths.at(0)});
        QTRY_VERIFY(shown(QStringLiteral("photo:") + paths.at(0)));

        click(shown("addPhotoTile"));
        FolderPickerCenter &picker = root().folderPicker();
        // The click on the tile only opens a request; the test then answers it through finish,
        // standing in for the user's choice in the panel.
        QVERIFY(picker.request());
        picker.finish(QList<QUrl>{QUrl::fromLocalFile(paths.at(0)), QUrl::fromLocalFile(paths.at(1)),
                                  QUrl::fromLocalFile(paths.at(2))});
        // The list began with listed.png, so that duplicate is skipped and dunes.png and sea.png
        // follow it, which gives exactly the order of paths. The photo now in use is dunes.png,
        // the first new one, not the first one passed in.
        QCOMPARE(wallpaper.wallpaperPhotos(), paths);
        QCOMPARE(wallpaper.photoWallpaper(), paths.at(1));
        QTRY_COMPARE(shown("wallpaperTitle")->property("text").toString(), "dunes");
        // The mode picker is hidden while a photo is the wallpaper, and comes back below once the
        // photo is removed.
        QVERIFY(!shown("wallpaperModePicker"));

        // The pane's menus belong to the Settings window under the pointer.
        root().system().windows().open(AppID::settings);
        // This frame covers the whole 640 by 700 page, so the right click on the tile falls inside
        // the Settings window.
        root().system().windows().moveWindow(WindowKey::app(AppID::settings), QRectF(0, 0, 1000, 760));
        clock.advance(1000);
        QQuickItem *dunes = shown(QStringLiteral("photo:") + paths.at(1));
        QTRY_VERIFY(dunes);
        QVERIFY(settled(dunes));
        click(dunes, Qt::RightButton);
        choose("Remove");
        QCOMPARE(wallpaper.wallpaperPhotos(), (QStringList{paths.at(0), paths.at(2)}));
        // The removed photo was the one in use, so the choice is cleared rather than passed on to
        // a neighbour.
        QCOMPARE(wallpaper.photoWallpaper(), std::nullopt);
        QTRY_VERIFY(shown("wallpaperModePicker"));
        // Remove drops the entry from the list and leaves the user's file on disk.
        QVERIFY(QFile::exists(paths.at(1)));
    }

    // Fifty photos make only the tiles in sight; the last is made once its strip scrolls to it.
    void aLongPhotoListMakesOnlyTheTilesInSight()
    {
        QTemporaryDir dir;
        QImage image(40, 25, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QStringList paths;
        for (int n = 0; n < 50; ++n) {
            paths << dir.filePath(QStringLiteral("photo %1.png").arg(n));
            QVERIFY(image.save(paths.last()));
        }
        QVERIFY(load("WallpaperPage"));
        preferences().wallpaper()->setWallpaperPhotos(paths);
        QTRY_VERIFY(shown(QStringLiteral("photo:") + paths.first()));
        // This search does not ask for visibility, unlike shown, so an empty result means the last
        // tile has not been made at all.
        QVERIFY(named(window()->contentItem(), QStringLiteral("photo:") + paths.last()).isEmpty());
        // A delegate's parent is the view's content item, and the parent of that is the view
        // itself, which has positionViewAtEnd.
        QQuickItem *strip = shown(QStringLiteral("photo:") + paths.first())->parentItem()->parentItem();
        QVERIFY(QMetaObject::invokeMethod(strip, "positionViewAtEnd"));
        QTRY_VERIFY(shown(QStringLiteral("photo:") + paths.last()));
    }

    // A listed photo that is no picture keeps its tile's placeholder and, in use, leaves the
    // current card to the desert: the picture's load ends without a picture, not with an error.
    void aPhotoThatCannotBeReadShowsThePlaceholder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("notes.png"));
        QFile file(path);
        // Five bytes of plain text under a .png name: the file exists and opens, but no image can
        // be decoded from it.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("notes") == 5);
        file.close();
        QVERIFY(load("WallpaperPage"));
        WallpaperPreferences &wallpaper = *preferences().wallpaper();
        wallpaper.setWallpaperPhotos({path});
        wallpaper.setPhotoWallpaper(path);
        QTRY_VERIFY(shown(QStringLiteral("photo:") + path));
        QQuickItem *tile = shown(QStringLiteral("photo:") + path);
        QTRY_COMPARE_WITH_TIMEOUT(named(tile, "tilePicture").first()->property("status").toInt(), kImageReady, 30000);
        QVERIFY(!tile->property("pictureShown").toBool());
        // The desert stands in while the photo loads too, so wait for the load to end.
        const auto cardStatus = [&] {
            QQuickItem *photo = named(window()->contentItem(), "currentPhoto").value(0);
            // No Image status has the value -1, so the wait goes on while the item does not exist
            // yet.
            return photo ? photo->property("status").toInt() : -1;
        };
        QTRY_COMPARE_WITH_TIMEOUT(cardStatus(), kImageReady, 30000);
        QVERIFY(!named(window()->contentItem(), "currentPhoto").first()->property("shown").toBool());
        QVERIFY(shown("currentStill"));
    }

    // The row follows the pointer; the list is stored only once the row has settled.
    void draggingALanguageRow()
    {
        QVERIFY(load("LanguageRegionPage"));
        preferences().setLanguages({"en-US", "ja", "ko"});
        // Clears a question that changing the languages may have raised, since the dialog would
        // lie over the rows and take the drag.
        root().confirm().setRequest(std::nullopt);
        QTRY_COMPARE(named(window()->contentItem(), "languageRowArea").size(), 3);
        QQuickItem *first = named(window()->contentItem(), "languageRowArea").first();
        QVERIFY(settled(first));
        const QPointF from = paneCentreOf(first);
        SceneInput::drag(window(), from, from + QPointF(0, 60));
        // Checked straight after the release, before the clock has moved: the old order must still
        // be stored. After the advance of 180, en-US has gone from first to last.
        QCOMPARE(preferences().regionalChoices().languages, (QStringList{"en-US", "ja", "ko"}));
        clock.advance(180);
        QCOMPARE(preferences().regionalChoices().languages, (QStringList{"ja", "ko", "en-US"}));
    }

    // The answer is the object name of a button on the confirm card, or the word escape for the
    // key; stored is the language order expected afterwards.
    void addingALanguageAsksForItsPlace_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("use the new language") << "confirmButton" << QStringList{"ja", "en-US"};
        QTest::newRow("keep the primary") << "secondButton" << QStringList{"en-US", "ja"};
        QTest::newRow("Escape keeps the primary") << "escape" << QStringList{"en-US", "ja"};
    }
    void addingALanguageAsksForItsPlace()
    {
        QFETCH(QString, answer);
        QVERIFY(load("LanguageRegionPage"));
        preferences().setLanguages({"en-US"});
        root().confirm().setRequest(std::nullopt);
        QQuickItem *plus = shown("addLanguage");
        QVERIFY(settled(plus));
        click(plus);
        choose(QStringLiteral("日本語"));
        QTRY_VERIFY(root().confirm().hasRequest());
        QQuickItem *card = nullptr;
        // The assignment sits inside the condition so that each retry looks the card up again.
        // Waiting for a progress of 1.0 means the button is no longer moving when it is clicked.
        QTRY_VERIFY((card = shown("confirmCard")) && card->property("progress").toReal() == 1.0);
        if (answer == u"escape")
            QTest::keyClick(window(), Qt::Key_Escape);
        else
            click(firstNamed(card, answer.toLatin1().constData()));
        QTEST(preferences().regionalChoices().languages, "stored");
    }

    void twentyFourHourTimeChangesTheClock()
    {
        QVERIFY(load("DateTimePage"));
        // Sets the starting state outright, so that the click on the switch turns 24-hour time on
        // whatever the default is.
        preferences().setUse24Hour(false);
        QQuickItem *clockText = shown("clockText");
        QVERIFY(clockText);
        QTRY_VERIFY(clockText->property("text").toString().endsWith(QStringLiteral("PM")));
        QQuickItem *toggle = shown("use24HourSwitch");
        QVERIFY(settled(toggle));
        click(toggle);
        QVERIFY(preferences().use24Hour());
        QTRY_COMPARE(clockText->property("text").toString(), "21:41");
    }

    void choosingARingtonePreviewsIt()
    {
        QVERIFY(load("RingtonePage"));
        QQuickItem *sonar = shown("tone:Sonar");
        QVERIFY(settled(sonar));
        click(sonar);
        QCOMPARE(preferences().ringtoneRaw(), "Sonar");
        QTRY_COMPARE(visibleNamed(window()->contentItem(), "previewBars").size(), 1);
        // The preview ends by the scene's clock, so it goes on until the test advances it.
        clock.advance(1500);
        QTRY_VERIFY(visibleNamed(window()->contentItem(), "previewBars").isEmpty());
    }

    // The hero's gradient swings in at most 30 steps a second in the focused window, each step
    // drawing one frame, and nothing is prepared or drawn once the window is minimised or the
    // whole system is hidden.
    void theOrvoPlusHeroMovesWithinItsBudget()
    {
        QVERIFY(loadScene(kBudgetedPlusPage));
        root().scheduler().setScenePhase(WorkScheduler::ScenePhase::active);
        QVERIFY(settled(shown("plusHero")));

        // Counted against the time that really passed, so a loaded machine that stretches the
        // wait is not held to the steps of a shorter one; a fifth more covers early timers.
        QElapsedTimer elapsed;
        elapsed.start();
        const int stepsBefore = window()->property("gradientSteps").toInt();
        const OrvoTest::FrameWork swinging = OrvoTest::framesOver(window(), 3000);
        const int steps = window()->property("gradientSteps").toInt() - stepsBefore;
        // Without these lower bounds, a gradient that never moved would pass the limits that
        // follow.
        QCOMPARE_GT(swinging.drawn, 0);
        QCOMPARE_GT(steps, 0);
        // The limit is 36 a second: 108 steps if the wait took 3 seconds, 144 if it stretched to
        // 4. Frames get the same limit, so a second frame for each step would show up at full
        // rate.
        QCOMPARE_LE(steps, 30 * 1.2 * elapsed.elapsed() / 1000.0);
        QCOMPARE_LE(swinging.drawn, 30 * 1.2 * elapsed.elapsed() / 1000.0);

        window()->setProperty("minimized", true);
        const OrvoTest::FrameWork minimised = OrvoTest::firstIdleStretch(window(), 1000);
        QCOMPARE(minimised.prepared, 0);
        QCOMPARE(minimised.drawn, 0);

        // The window is restored first, so that the second idle check rests on the background
        // phase alone.
        window()->setProperty("minimized", false);
        root().scheduler().setScenePhase(WorkScheduler::ScenePhase::background);
        const OrvoTest::FrameWork hidden = OrvoTest::firstIdleStretch(window(), 1000);
        QCOMPARE(hidden.prepared, 0);
        QCOMPARE(hidden.drawn, 0);
    }
};

ORVO_TEST_MAIN(SettingsPanesSceneTest)
#include "tst_settingspanes_scene.moc"
