#include "App/HostCommands.h"
#include "Kit/Controls/ControlLook.h"
#include "Kit/Glass/Materials.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/UserDefaults.h"

#include "ManualClock.h"
#include "SceneQuery.h"
#include "TestMain.h"
#include "TestServices.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

namespace {

// The host menu in a window of its own, over the commands of a real system state.
struct HostMenuScene
{
    HostMenuScene() : commands(system, nullptr)
    {
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import QtQuick.Window
            import OrvoOS
            Window {
                id: window
                property HostCommands commands
                width: 1000
                height: 700
                visible: true
                HostMenu { objectName: "host"; commands: window.commands }
            }
        )", QUrl());
        window.reset(qobject_cast<QQuickWindow *>(
            component.createWithInitialProperties({{"commands", QVariant::fromValue(&commands)}})));
        if (!window) {
            qWarning() << component.errors();
            return;
        }
        host = window->findChild<QQuickItem *>("host");
        menu = window->findChild<QObject *>("hostMenu");
        exposed = QTest::qWaitForWindowExposed(window.get(), OrvoTest::kWaitMs);
    }

    bool opened() const { return host->property("opened").toBool(); }
    QObject *submenu(const QString &name) const { return window->findChild<QObject *>(name); }
    static QList<QQuickItem *> items(QObject *menu)
    {
        QList<QQuickItem *> list;
        for (int i = 0; i < menu->property("count").toInt(); ++i) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, i));
            list << item;
        }
        return list;
    }
    // Each row as "title shortcut", "(title shortcut)" when disabled, "—" for a separator.
    static QStringList rows(QObject *menu)
    {
        QStringList list;
        for (QQuickItem *item : items(menu)) {
            if (QString(item->metaObject()->className()).contains("MenuSeparator")) {
                list << QStringLiteral("—");
                continue;
            }
            const QString row = item->property("text").toString() + ' ' + item->property("shortcutText").toString();
            list << (item->isEnabled() ? row : '(' + row + ')');
        }
        return list;
    }
    static QQuickItem *row(QObject *menu, const QString &text)
    {
        for (QQuickItem *item : items(menu)) {
            if (item->property("text").toString() == text)
                return item;
        }
        return nullptr;
    }
    void click(QQuickItem *item)
    {
        // A rebuilt menu lays its rows out on the next frame; a person never clicks before that.
        SceneQuery::polish(window->contentItem());
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    }

    // Opens the host menu with F10 unless it is open, then the submenu of that title with a click.
    QObject *openSubmenu(const QString &title, const QString &name)
    {
        if (!opened()) {
            QTest::keyClick(window.get(), Qt::Key_F10);
            if (!QTest::qWaitFor([&] { return opened(); }, OrvoTest::kWaitMs))
                return nullptr;
        }
        QObject *found = submenu(name);
        click(row(menu, title));
        return QTest::qWaitFor([&] { return found->property("opened").toBool(); }, OrvoTest::kWaitMs) ? found : nullptr;
    }

    ManualClock clock;
    TestServices services{&clock};
    SystemState &system = services.root().system();
    HostCommands commands;
    QQmlEngine &engine = services.engine();
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *host = nullptr;
    QObject *menu = nullptr;
    bool exposed = false;
};

} // namespace

class HostMenuTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void f10ShowsBothTablesWithTheirShortcuts()
    {
        HostMenuScene scene;
        QVERIFY(scene.menu && scene.exposed);
        QVERIFY(!scene.opened());
        QTest::keyClick(scene.window.get(), Qt::Key_F10);
        QTRY_VERIFY(scene.opened());
        QCOMPARE(scene.menu->property("x").toReal(), 0.0);
        QCOMPARE(scene.menu->property("y").toReal(), 0.0);

        QCOMPARE(scene.submenu("hostMenuEdit")->property("title").toString(), QString("Edit"));
        QCOMPARE(scene.submenu("hostMenuSystem")->property("title").toString(), QString("OrvoOS"));
        // Nothing wires the edit commands here: their rows are there, greyed.
        QCOMPARE(HostMenuScene::rows(scene.submenu("hostMenuEdit")),
                 QStringList({"(Cut Ctrl+X)", "(Copy Ctrl+C)", "(Paste Ctrl+V)", "(Move Item Here Ctrl+Alt+V)",
                              "(Select All Ctrl+A)", "(Move to Trash Ctrl+Backspace)", "—", "(Duplicate Ctrl+D)",
                              "(Make Alias Ctrl+Super+A)", "—", "(Show Clipboard Ctrl+Shift+V)"}));
        QCOMPARE(HostMenuScene::rows(scene.submenu("hostMenuSystem")),
                 QStringList({"Search Ctrl+K", "Control Center Ctrl+Alt+C", "—", "Settings\u2026 Ctrl+,",
                              "Music Ctrl+1", "Explorer Ctrl+2", "Bazaro Ctrl+3", "—", "Close Window Ctrl+W",
                              "Minimize Window Ctrl+M", "Show Desktop Ctrl+Alt+D", "—",
                              "Restart OrvoOS Ctrl+Alt+R", "(Quit OrvoOS Ctrl+Q)"}));

        // Escape is the popup's own shortcut, which wants the window active.
        scene.window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(scene.window.get(), OrvoTest::kWaitMs));
        QTest::keyClick(scene.window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!scene.opened());

        // Every row has room for its title and its shortcut side by side.
        QObject *system = scene.openSubmenu("OrvoOS", "hostMenuSystem");
        QVERIFY(system);
        SceneQuery::polish(scene.window->contentItem());
        for (QQuickItem *row : HostMenuScene::items(system))
            QVERIFY2(row->width() >= row->implicitWidth(), qPrintable(row->property("text").toString()));
        // F10 closes the menu and its open submenu at once.
        QTest::keyClick(scene.window.get(), Qt::Key_F10);
        QTRY_VERIFY(!scene.opened());
        QVERIFY(!system->property("opened").toBool());

        // With Files in front, rows 4 and 5 switch its layout.
        scene.system.windows().open(AppID::files);
        scene.clock.advance(0);
        QStringList rows = HostMenuScene::rows(scene.submenu("hostMenuSystem"));
        QCOMPARE(rows.mid(4, 2), QStringList({"(as Icons Ctrl+1)", "(as List Ctrl+2)"}));
    }

    // The host menu wears the system's own menu look in either appearance: the frosted menu panel,
    // rows in the primary colour, the highlighted one white on the accent colour, greyed rows faded.
    void wearsTheSystemsMenuLook_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void wearsTheSystemsMenuLook()
    {
        QFETCH(bool, dark);
        HostMenuScene scene;
        QVERIFY(scene.menu && scene.exposed);
        scene.commands.setHandler(HostCommands::Action::paste, [] {});
        // Rows made in one appearance follow a change to the other.
        scene.system.preferences().setDark(!dark);
        scene.system.preferences().setDark(dark);
        QObject *edit = scene.openSubmenu("Edit", "hostMenuEdit");
        QVERIFY(edit);
        for (QObject *menu : {scene.menu, edit}) {
            auto *background = menu->property("background").value<QQuickItem *>();
            QVERIFY(background && QString(background->metaObject()->className()).startsWith("MenuPanel"));
        }
        const auto part = [](QQuickItem *row, const char *name) {
            return row->property("contentItem").value<QQuickItem *>()->findChild<QQuickItem *>(name);
        };
        // A highlighted row (the open submenu's, or the one under the pointer) is white on the
        // accent colour; the others are in the primary colour.
        for (QQuickItem *row : {HostMenuScene::row(scene.menu, "Edit"), HostMenuScene::row(scene.menu, "OrvoOS"), HostMenuScene::row(edit, "Paste")}) {
            const bool highlighted = row->property("highlighted").toBool();
            const QColor title = part(row, "rowTitle")->property("color").value<QColor>();
            const QColor fill = part(row, "rowHighlight")->property("color").value<QColor>();
            QCOMPARE(title.rgba(), (highlighted ? QColor(Qt::white) : Materials::primary(dark)).rgba());
            QCOMPARE(fill.rgba(), (highlighted ? ControlLook::accent(dark) : QColor(Qt::transparent)).rgba());
        }
        // Nothing wires Cut here, so its row is faded.
        QCOMPARE(HostMenuScene::row(edit, "Cut")->opacity(), 0.4);
    }

    void choosingARowRunsItAndAGreyedRowDoesNothing()
    {
        HostMenuScene scene;
        QVERIFY(scene.menu && scene.exposed);
        scene.system.windows().open(AppID::files);
        scene.clock.advance(0);
        QObject *edit = scene.openSubmenu("Edit", "hostMenuEdit");
        QVERIFY(edit);
        scene.click(HostMenuScene::row(edit, "Cut"));
        QVERIFY2(scene.opened(), "a greyed row neither runs nor closes the menu");

        int cuts = 0;
        scene.commands.setHandler(HostCommands::Action::cut, [&cuts] { ++cuts; });
        QTRY_VERIFY(HostMenuScene::row(edit, "Cut") && HostMenuScene::row(edit, "Cut")->isEnabled());
        scene.click(HostMenuScene::row(edit, "Cut"));
        QCOMPARE(cuts, 1);
        QTRY_VERIFY(!scene.opened());

        QObject *system = scene.openSubmenu("OrvoOS", "hostMenuSystem");
        QVERIFY(system);
        // Show Desktop changes the focused app and with it the rows; the menu still closes.
        scene.click(HostMenuScene::row(system, "Show Desktop"));
        QVERIFY(scene.system.windows().states().value(WindowKey::app(AppID::files)).isMinimized);
        QTRY_VERIFY(!scene.opened());
        QVERIFY(!system->property("opened").toBool());
    }
};

ORVO_TEST_MAIN(HostMenuTest)
#include "tst_hostmenu.moc"
