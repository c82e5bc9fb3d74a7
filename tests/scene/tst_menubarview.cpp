#include "Core/DesktopSpace/DesktopSpace.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilesViewState.h"
#include "Model/SystemState/SystemState.h"
#include "Views/MenuBar/MenuBarModel.h"

#include "RunningSystem.h"
#include "TestMain.h"
#include "TestServices.h"

#include "App/SystemServices.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

#include <functional>

namespace {

// A window of the given width with the menu bar across its top, as the desktop places it.
struct MenuBarViewScene
{
    explicit MenuBarViewScene(int width)
    {
        QQmlComponent component(&engine);
        component.setData(QStringLiteral(R"(
            import QtQuick
            import QtQuick.Window
            import OrvoOS
            Window {
                width: %1
                height: 500
                visible: true
                MenuBarView { objectName: "menuBar"; width: parent.width }
            }
        )").arg(width).toUtf8(), QUrl());
        window.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!window)
            qWarning("%s", qPrintable(component.errorString()));
        else
            bar = window->findChild<QQuickItem *>(QStringLiteral("menuBar"));
        if (bar)
            menus = bar->property("menus").value<MenuBarModel *>();
    }

    // Delegates of repeaters have no object parent: walk the item tree.
    static QQuickItem *findItem(QQuickItem *root, const std::function<bool(QQuickItem *)> &match)
    {
        if (match(root))
            return root;
        const auto children = root->childItems();
        for (QQuickItem *child : children) {
            if (QQuickItem *found = findItem(child, match))
                return found;
        }
        return nullptr;
    }
    QQuickItem *named(const QString &name) const
    {
        return findItem(window->contentItem(), [&](QQuickItem *item) { return item->objectName() == name; });
    }
    QQuickItem *title(const QString &menu) const
    {
        return findItem(window->contentItem(),
                        [&](QQuickItem *item) { return item->property("menu").toString() == menu; });
    }
    QPoint centreOf(QQuickItem *item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    // The row of the shown dropdown with that title, once the dropdown has faded in and the row
    // is laid out: a click while it still has no width falls through to the dropdown's backdrop.
    QQuickItem *row(const QString &title) const
    {
        QQuickItem *dropdown = named(QStringLiteral("dropdown"));
        if (!dropdown || dropdown->opacity() < 1)
            return nullptr;
        QQuickItem *found = findItem(dropdown, [&](QQuickItem *item) {
            return item->objectName() == u"menuRow" && item->property("title").toString() == title;
        });
        return found && found->width() > 0 && found->height() > 0 ? found : nullptr;
    }
    void click(QPoint point) { QTest::mouseClick(window.get(), Qt::LeftButton, {}, point); }
    void moveTo(QPoint point) { QTest::mouseMove(window.get(), point); }

    TestServices services;
    QQmlEngine &engine = services.engine();
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *bar = nullptr;
    MenuBarModel *menus = nullptr;
};

} // namespace

class MenuBarViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clockAndBarShow()
    {
        MenuBarViewScene scene(1280);
        QVERIFY(scene.menus);
        QCOMPARE(scene.bar->height(), 32.5);
        QQuickItem *clock = scene.named(QStringLiteral("clockText"));
        QVERIFY(clock);
        const QString text = clock->property("text").toString();
        QVERIFY2(text.count(QStringLiteral("  ")) == 1, qPrintable(text));
        QCOMPARE(text, scene.menus->clockText());
        // Its digits take one width, so the clock keeps its size as the minutes turn.
        QSet<qreal> digitWidths;
        for (QQuickItem *cell : clock->childItems()) {
            const QString character = cell->property("text").toString();
            if (character.size() == 1 && character.at(0).isDigit())
                digitWidths.insert(cell->width());
        }
        QCOMPARE(digitWidths.size(), 1);
        QVERIFY(*digitWidths.begin() > 0);
        // Without a window in front only the wordmark stands on the left.
        QVERIFY(scene.title(QStringLiteral("logo")));
        QVERIFY(!scene.title(QStringLiteral("app")));
        QVERIFY(!scene.title(QStringLiteral("window")));
    }

    void titleOpensItsDropdownUnderIt_data()
    {
        QTest::addColumn<int>("barWidth");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<bool>("clamped");
        QTest::newRow("wide bar, under the title") << 1280 << "edit" << false;
        // The host window narrows while the Window menu is open: its dropdown would now run past
        // the bar's right end.
        QTest::newRow("narrow bar, kept inside") << 440 << "window" << true;
    }
    void titleOpensItsDropdownUnderIt()
    {
        QFETCH(int, barWidth);
        QFETCH(QString, menu);
        QFETCH(bool, clamped);
        MenuBarViewScene scene(1280);
        QVERIFY(scene.menus);
        QVERIFY(QTest::qWaitForWindowExposed(scene.window.get(), OrvoTest::kWaitMs));
        scene.menus->system()->windows().open(AppID::files);
        QTRY_VERIFY(scene.title(menu));
        QTRY_COMPARE(scene.named(QStringLiteral("appName"))->property("text").toString(), QStringLiteral("File"));

        QQuickItem *title = scene.title(menu);
        QTRY_VERIFY(title->x() > 0); // laid out after the app's name
        scene.click(scene.centreOf(title));
        QCOMPARE(scene.menus->open(), menu);
        scene.window->setWidth(barWidth);
        QTRY_COMPARE(scene.bar->width(), qreal(barWidth));
        QQuickItem *dropdown = nullptr;
        QTRY_VERIFY((dropdown = scene.named(QStringLiteral("dropdown"))));
        const auto panel = [&] { return dropdown->mapRectToItem(scene.bar, dropdown->boundingRect()); };
        const QRectF titleFrame = title->mapRectToItem(scene.bar, title->boundingRect());
        QTRY_COMPARE(panel().top(), 35.5);
        QVERIFY(panel().width() >= 187);
        if (clamped) {
            QVERIFY(titleFrame.left() - 6 + panel().width() > barWidth - 8);
            QCOMPARE(panel().right(), barWidth - 8.0);
        } else {
            QCOMPARE(panel().left(), titleFrame.left() - 6);
        }

        // A click anywhere else, on the desktop or on the bar, only closes it.
        scene.click(QPoint(barWidth / 2, 300));
        QCOMPARE(scene.menus->open(), QString());
        QTRY_VERIFY(!scene.named(QStringLiteral("dropdown")));
    }

    // The titles are rebuilt when another app comes to the front: a title both apps have keeps
    // its dropdown, one the new app lacks hides it while the menu stays open.
    void frontAppSwitchKeepsTheOpenMenu_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<bool>("shown");
        QTest::newRow("Edit in both apps") << "edit" << true;
        QTest::newRow("Go only in the first") << "appMenu:Go" << false;
    }
    void frontAppSwitchKeepsTheOpenMenu()
    {
        QFETCH(QString, menu);
        QFETCH(bool, shown);
        MenuBarViewScene scene(1280);
        QVERIFY(scene.menus);
        QVERIFY(QTest::qWaitForWindowExposed(scene.window.get(), OrvoTest::kWaitMs));
        SystemState *system = scene.menus->system();
        system->windows().open(AppID::files);
        QTRY_VERIFY(scene.title(menu) && scene.title(menu)->x() > 0);
        scene.click(scene.centreOf(scene.title(menu)));
        QVERIFY(scene.menus->dropdownShown());

        system->windows().open(AppID::settings);
        QTRY_COMPARE(scene.named(QStringLiteral("appName"))->property("text").toString(), QStringLiteral("Settings"));
        QCOMPARE(scene.menus->open(), menu);
        QCOMPARE(scene.menus->dropdownShown(), shown);
        QCOMPARE(scene.named(QStringLiteral("outsideClickLayer"))->isVisible(), shown);
    }

    void pointerSwitchesOpenMenusOnly()
    {
        MenuBarViewScene scene(1280);
        QVERIFY(scene.menus);
        QVERIFY(QTest::qWaitForWindowExposed(scene.window.get(), OrvoTest::kWaitMs));
        SystemState *system = scene.menus->system();
        system->windows().open(AppID::files);
        QTRY_VERIFY(scene.title(QStringLiteral("window")) && scene.title(QStringLiteral("window"))->x() > 0);
        QQuickItem *logo = scene.title(QStringLiteral("logo"));
        QQuickItem *window = scene.title(QStringLiteral("window"));

        scene.moveTo(scene.centreOf(window));
        QCOMPARE(scene.menus->open(), QString());

        scene.click(scene.centreOf(logo));
        QCOMPARE(scene.menus->open(), QStringLiteral("logo"));
        // Hover reaches the titles through the layer that catches outside clicks.
        scene.moveTo(scene.centreOf(window));
        QTRY_COMPARE(scene.menus->open(), QStringLiteral("window"));
        const auto dropdownLeft = [&] {
            QQuickItem *dropdown = scene.named(QStringLiteral("dropdown"));
            return dropdown ? dropdown->mapToItem(scene.bar, QPointF()).x() : -1;
        };
        QTRY_COMPARE(dropdownLeft(), window->mapToItem(scene.bar, QPointF()).x() - 6);

        // With a menu open, the Search button's click only closes the menu; the next one opens Search.
        QQuickItem *search = scene.named(QStringLiteral("searchButton"));
        scene.click(scene.centreOf(search));
        QCOMPARE(scene.menus->open(), QString());
        QVERIFY(!system->overlays().spotlightOpen());
        scene.click(scene.centreOf(search));
        QVERIFY(system->overlays().spotlightOpen());
        scene.click(scene.centreOf(logo));
        QCOMPARE(scene.menus->open(), QStringLiteral("logo"));
        QVERIFY(!system->overlays().spotlightOpen());
    }

    // Through the pointer alone: a title opens its menu, the pointer moves to the next title and
    // its menu takes over, a row runs its command and closes the menu; Escape closes one too.
    void menusOpenAndRunTheirRows()
    {
        MenuBarViewScene scene(1280);
        QVERIFY(scene.menus);
        QVERIFY(QTest::qWaitForWindowExposed(scene.window.get(), OrvoTest::kWaitMs));
        SystemState *system = scene.menus->system();
        FilesModel *files = &scene.services.root().files();
        files->view().setViewMode(FilesViewState::ViewMode::icons);
        system->windows().open(AppID::files);
        QTRY_VERIFY(scene.title("window") && scene.title("window")->x() > 0);

        scene.click(scene.centreOf(scene.title("appMenu:File")));
        QTRY_VERIFY(scene.row("New Folder"));
        // Nothing is selected: the item commands are shown disabled.
        QCOMPARE(scene.row("Open")->property("available").toBool(), false);
        QCOMPARE(scene.row("New Folder")->property("available").toBool(), true);
        scene.click(scene.centreOf(scene.row("Open")));
        QCOMPARE(scene.menus->open(), "appMenu:File");

        scene.moveTo(scene.centreOf(scene.title("appMenu:View")));
        QTRY_COMPARE(scene.menus->open(), "appMenu:View");
        QTRY_VERIFY(scene.row("as List") && scene.row("as List")->isVisible());
        scene.click(scene.centreOf(scene.row("as List")));
        QCOMPARE(scene.menus->open(), QString());
        QCOMPARE(files->view().viewMode(), FilesViewState::ViewMode::list);

        scene.click(scene.centreOf(scene.title("window")));
        QTRY_COMPARE(scene.menus->open(), "window");
        QTRY_VERIFY2(scene.row("Enter Full Screen") && scene.row("File"), qPrintable(scene.menus->open()));
        QCOMPARE(scene.row("File")->property("checked").toBool(), true);
        scene.click(scene.centreOf(scene.row("Enter Full Screen")));
        QTRY_VERIFY(system->windows().windowState(WindowKey::app(AppID::files))->isFullScreen);

        scene.click(scene.centreOf(scene.title("logo")));
        QTRY_VERIFY(scene.row("Search"));
        QTest::keyClick(scene.window.get(), Qt::Key_Escape);
        QCOMPARE(scene.menus->open(), QString());
        QTRY_VERIFY(!scene.named(QStringLiteral("dropdown")));

        scene.click(scene.centreOf(scene.title("logo")));
        QTRY_VERIFY(scene.row("Search"));
        scene.click(scene.centreOf(scene.row("Search")));
        QTRY_VERIFY(system->overlays().spotlightOpen());
        QCOMPARE(scene.menus->open(), QString());
    }

    // On the whole desktop, in each language: the app's File menu opens over the files window
    // behind, and a click on a row there runs the row's command for the app in front, whose
    // window lies elsewhere.
    void aRowOverAWindowBehindRunsItsCommand_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<AppID>("app");
        QTest::addColumn<QString>("row");
        QTest::newRow("en, Text Editor") << "en" << AppID::textEdit << "Open…";
        QTest::newRow("ko, Text Editor") << "ko" << AppID::textEdit << "Open…";
        QTest::newRow("zh-Hant, Text Editor") << "zh-Hant" << AppID::textEdit << "Open…";
        QTest::newRow("ja, Music") << "ja" << AppID::music << "Add Music…";
        QTest::newRow("de, Music") << "de" << AppID::music << "Add Music…";
    }
    void aRowOverAWindowBehindRunsItsCommand()
    {
        QFETCH(QString, language);
        QFETCH(AppID, app);
        QFETCH(QString, row);
        RunningSystem s(QVariantMap{{QStringLiteral("AppleLanguages"), QStringList{language}}});
        QVERIFY(s.start());
        WindowTable &windows = s.system().windows();
        const WindowKey files = WindowKey::app(AppID::files);
        windows.open(AppID::files);
        windows.open(app);
        windows.moveWindow(files, QRectF(0, 0, 900, 600));
        windows.moveWindow(WindowKey::app(app), QRectF(560, 250, 700, 480));
        windows.focus(WindowKey::app(app));
        QQuickItem *bar = s.named(QStringLiteral("menuBar"));
        const auto title = [&] {
            return MenuBarViewScene::findItem(bar, [](QQuickItem *item) { return item->property("menu").toString() == u"appMenu:File"; });
        };
        QTRY_VERIFY(title() && SceneQuery::settled(title()));
        QTest::mouseClick(s.window, Qt::LeftButton, {}, SceneQuery::centreOf(title()));
        const auto rowShown = [&]() -> QQuickItem * {
            QQuickItem *dropdown = RunningSystem::named(bar, QStringLiteral("dropdown"));
            return dropdown ? MenuBarViewScene::findItem(dropdown, [&](QQuickItem *item) {
                return item->objectName() == u"menuRow" && item->property("title").toString() == row;
            }) : nullptr;
        };
        QQuickItem *shown = nullptr;
        QTRY_VERIFY((shown = rowShown()));
        QVERIFY(SceneQuery::settled(shown));
        const QPoint point = SceneQuery::centreOf(shown);
        const QPointF onDesktop = DesktopSpace::toDesktop(point);
        QVERIFY(windows.windowState(files)->frame.contains(onDesktop));
        QVERIFY(!windows.windowState(WindowKey::app(app))->frame.contains(onDesktop));

        QTest::mouseClick(s.window, Qt::LeftButton, {}, point);
        FolderPickerCenter &picker = s.services.root().folderPicker();
        QTRY_VERIFY2(picker.request(), qPrintable(row));
        QCOMPARE(windows.focusedApp(), app);
        QCOMPARE(bar->property("menus").value<MenuBarModel *>()->open(), QString());
        // The system then ends with the panel still opening, as a user may quit it.
    }
};

ORVO_TEST_MAIN(MenuBarViewTest)
#include "tst_menubarview.moc"
