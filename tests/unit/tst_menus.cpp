/*
 * Checks the menu code from the list of items up to the menu on screen: building lists, choosing
 * which registered region answers a right click, running callbacks in order, writing shortcuts,
 * placing panels and timing a long press. Qt Test runs the private slots, and a slot whose name
 * ends in _data supplies the rows on which its namesake runs, one call per row. Tests that need
 * windows build their own Desk, whose regions write to a journal as menus open and close, so the
 * order of calls can be compared as a list of strings. Time comes from a ManualClock that moves
 * when a test advances it.
 */
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/Menus/MenuBuilder.h"
#include "Model/Menus/MenuHold.h"
#include "Model/Menus/MenuListModel.h"
#include "Model/Menus/PickerMenu.h"
#include "Model/Menus/ShortcutText.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/UserDefaults.h"
#include "Views/ContextMenu/MenuPlacement.h"
#include "Views/ContextMenu/RightClickRouter.h"
#include "Views/Desktop/DesktopMenu.h"

#include "ManualClock.h"
#include "SystemParts.h"
#include "TestMain.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

const WindowKey kFiles = WindowKey::app(AppID::files);
const WindowKey kMusic = WindowKey::app(AppID::music);

// The action keeps the bare log pointer, so the list has to outlive the item. With no log the
// action does nothing, which suits tests that look at titles alone.
MenuItem command(const QString &title, QStringList *log = nullptr)
{
    return MenuItem::button(title, [log, title] {
        if (log)
            log->append(title);
    });
}

// Flattens one level of a menu for comparison. A separator becomes "-", so a button with that
// title would look the same, and the children of a submenu are not visited.
QStringList titles(const QList<MenuItem> &items)
{
    QStringList out;
    for (const MenuItem &item : items)
        out.append(item.kind == MenuItem::Kind::separator ? QStringLiteral("-") : item.title);
    return out;
}

// A desktop with Files (front) over Music, both at known frames, and a journal of what the
// registered regions were asked to do.
struct Desk
{
    Desk()
    {
        system.setPowerActions([] {}, [] {});
        // Window frames are measured from below a 32.5-high strip, while regions and clicks use
        // screen coordinates: 767.5 + 32.5 gives the 800 used for the wallpaper's height. The
        // Files frame set below at y 200 therefore starts at y 232.5 on screen.
        system.windows().desktopSizeChanged(QSizeF(1280, 767.5));
        system.windows().open(AppID::music);
        system.windows().open(AppID::files);
        clock.advance(0);
        system.windows().moveWindow(kMusic, QRectF(100, 100, 600, 400));
        system.windows().moveWindow(kFiles, QRectF(300, 200, 600, 400));
        // Music and Files overlap from x 300 to 700, so the hit tests need a known stacking order.
        // Focusing Files last puts it in front.
        system.windows().focus(kFiles);
    }

    // Registers a region whose callbacks write "open name" and "close name" to the journal.
    // Leaving out built gives the region one command with its own name, while passing an empty
    // list gives a region that takes the point but has nothing to show. The callbacks capture
    // this, so the Desk has to stay where it was built for as long as its center can call them.
    QUuid add(const QString &name, QRectF frame, int layer, std::optional<WindowKey> window = std::nullopt,
              std::optional<QList<MenuItem>> built = std::nullopt)
    {
        const QList<MenuItem> items = built.value_or(QList<MenuItem>{command(name)});
        ContextMenuCenter::Region region;
        region.frame = frame;
        region.layer = layer;
        region.window = window;
        region.items = [items] { return items; };
        region.onOpen = [this, name] { journal.append("open " + name); };
        region.onClose = [this, name] { journal.append("close " + name); };
        const QUuid id = QUuid::createUuid();
        center.registerRegion(id, region);
        names.insert(id, name);
        return id;
    }

    // Turns the id that was hit back into a name. An empty string stands for no hit, but an id
    // that is not in names would read the same, so regions looked up here have to be registered
    // through add().
    QString targetAt(QPointF point)
    {
        const auto hit = center.target(point, system);
        return hit ? names.value(hit->first) : QString();
    }

    QTemporaryDir dir;
    ManualClock clock;
    // Members are built in the order they are declared, and this order matters: parts takes the
    // clock, defaults refers into parts, and system takes the clock and three pieces of parts.
    SystemParts parts{clock};
    UserDefaults &defaults = parts.defaults;
    SystemState system{clock, parts.defaults, parts.localization, parts.confirm};
    ContextMenuCenter center;
    QHash<QUuid, QString> names;
    QStringList journal;
};

} // namespace

class MenusTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void builderKeepsPartsInOrder()
    {
        const QList<int> none;
        const QList<int> three{1, 2, 3};
        QCOMPARE(MenuBuilder().items().size(), 0);
        QCOMPARE(MenuBuilder().when(false, [](MenuBuilder &b) { b.add(command("A")); }).items().size(), 0);
        // A list with no elements and a condition that is false both add nothing, not even an
        // empty placeholder.
        QCOMPARE(MenuBuilder().forEach(none, [](MenuBuilder &b, int) { b.add(command("x")); }).items().size(), 0);

        // The builder does not tidy separators: the doubled one at the front and the one at the
        // end both come through. The 13 titles are two separators, two from the list, one from
        // when(true), one from the second branch of either(), three times two from forEach and the
        // last separator.
        const QList<MenuItem> items =
            MenuBuilder()
                .add(MenuItem::separator())
                .add(MenuItem::separator())
                .add(QList<MenuItem>{command("Open"), command("Get Info")})
                .when(true, [](MenuBuilder &b) { b.add(command("Rename")); })
                .when(false, [](MenuBuilder &b) { b.add(command("Never")); })
                .either(false, [](MenuBuilder &b) { b.add(command("Then")); },
                        [](MenuBuilder &b) { b.add(command("Otherwise")); })
                .forEach(three, [](MenuBuilder &b, int n) {
                    b.add(command(QString::number(n))).add(command(QString::number(n) + "'"));
                })
                .add(MenuItem::separator())
                .items();
        QCOMPARE(titles(items), QStringList({"-", "-", "Open", "Get Info", "Rename", "Otherwise", "1", "1'", "2",
                                             "2'", "3", "3'", "-"}));
    }

    // For a button, "dot:" followed by an exact tag name gives a filled dot with that name. After
    // the same prefix, an empty, differently cased or unknown name gives a ring with an empty
    // name. A submenu does not read the prefix, so there the whole string stays a symbol name.
    void iconForms_data()
    {
        QTest::addColumn<bool>("submenu");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("name");
        QTest::newRow("tag dot") << false << "dot:Blue" << int(MenuIcon::Form::dot) << "Blue";
        QTest::newRow("prefix alone") << false << "dot:" << int(MenuIcon::Form::ring) << "";
        QTest::newRow("case differs") << false << "dot:red" << int(MenuIcon::Form::ring) << "";
        QTest::newRow("no colour") << false << "dot:Grey" << int(MenuIcon::Form::ring) << "";
        QTest::newRow("symbol") << false << "tag" << int(MenuIcon::Form::symbol) << "tag";
        QTest::newRow("none") << false << QString() << int(MenuIcon::Form::none) << "";
        QTest::newRow("submenu reads dots as symbols") << true << "dot:Red" << int(MenuIcon::Form::symbol) << "dot:Red";
    }
    void iconForms()
    {
        QFETCH(bool, submenu);
        QFETCH(QString, icon);
        QFETCH(int, form);
        QFETCH(QString, name);
        // A null string in the table stands for no icon at all, which differs from an icon string
        // that is merely short, such as "dot:".
        const std::optional<QString> given = icon.isNull() ? std::nullopt : std::optional(icon);
        // The button is titled "Blue" in each row, so the rows that expect an empty name also show
        // that the title is not used in place of the icon's name.
        const MenuItem item = submenu ? MenuItem::submenu("Tags", {}, given)
                                      : MenuItem::button("Blue", [] {}, {.icon = given});
        const MenuIcon result = MenuIcon::of(item);
        QCOMPARE(int(result.form), form);
        QCOMPARE(result.name, name);
    }

    void regionChoice_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QString>("target");
        // Files spans (300, 232.5)-(900, 632.5) on screen, Music (100, 132.5)-(700, 532.5) behind it.
        QTest::newRow("Dock over a window") << QPointF(400, 600) << "dock";
        // Both list and row contain (350, 300): list covers y 232.5 to 532.5 and row covers 290 to
        // 310. The smaller one inside has to win.
        QTest::newRow("innermost row of the front window") << QPointF(350, 300) << "row";
        QTest::newRow("list around the row") << QPointF(350, 400) << "list";
        // At y 600 the point is below the list, which ends at 532.5, but still inside Files, which
        // ends at 632.5. The window blocks the wallpaper behind it, so the answer is nothing
        // rather than the wallpaper.
        QTest::newRow("window without a region opens nothing") << QPointF(850, 600) << "";
        // The 20 by 20 Music region contains this point and is far smaller than the list. Stacking
        // is decided before size, so a region of the covered window cannot win here.
        QTest::newRow("back window's smaller region is hidden") << QPointF(650, 450) << "list";
        QTest::newRow("back window where it shows") << QPointF(150, 200) << "music";
        QTest::newRow("desktop icon over wallpaper") << QPointF(1000, 100) << "icon";
        // The sliver region also starts at exactly (1000, 700) and is smaller than the wallpaper,
        // yet the wallpaper is expected: a region one unit wide is not picked.
        QTest::newRow("wallpaper") << QPointF(1000, 700) << "wallpaper";
        QTest::newRow("minimum edge inclusive") << QPointF(300, 232.5) << "list";
        // The icon covers x from 960 up to but not including 1040, so neighbouring regions that
        // share an edge do not both claim a point on it.
        QTest::newRow("maximum edge exclusive") << QPointF(1040, 80) << "wallpaper";
    }
    void regionChoice()
    {
        QFETCH(QPointF, point);
        QFETCH(QString, target);
        Desk desk;
        desk.add("wallpaper", QRectF(0, 0, 1280, 800), -1);
        desk.add("icon", QRectF(960, 40, 80, 80), -1);
        desk.add("sliver", QRectF(1000, 700, 1, 50), -1);
        desk.add("dock", QRectF(300, 580, 400, 60), 1);
        desk.add("list", QRectF(300, 232.5, 600, 300), 0, kFiles);
        desk.add("row", QRectF(300, 290, 600, 20), 0, kFiles);
        desk.add("music", QRectF(100, 132.5, 600, 400), 0, kMusic);
        desk.add("music small", QRectF(640, 440, 20, 20), 0, kMusic);
        QCOMPARE(desk.targetAt(point), target);
    }

    // The point is inside Files but outside its list, and Music ends at x 700. Once Files is
    // minimised it must stop blocking the point, which then falls through to the wallpaper.
    void minimisedWindowUncoversTheDesktop()
    {
        Desk desk;
        desk.add("wallpaper", QRectF(0, 0, 1280, 800), -1);
        desk.add("list", QRectF(300, 232.5, 600, 300), 0, kFiles);
        QCOMPARE(desk.targetAt({850, 600}), QString());
        desk.system.windows().minimize(kFiles);
        QCOMPARE(desk.targetAt({850, 600}), "wallpaper");
    }

    void rightClicksCloseBeforeTheyOpen()
    {
        Desk desk;
        ContextMenuCenter &center = desk.center;
        QSignalSpy location(&center, &ContextMenuCenter::locationChanged);
        desk.add("wallpaper", QRectF(0, 0, 1280, 800), -1);
        desk.add("empty", QRectF(960, 40, 80, 80), -1, std::nullopt, QList<MenuItem>{});

        center.rightClick({1000, 700}, desk.system);
        QCOMPARE(center.location(), std::optional(QPointF(1000, 700)));
        QCOMPARE(titles(center.items()), QStringList{"wallpaper"});
        // A second right click while a menu is open closes the old one first, so the region hears
        // its close before its next open.
        center.rightClick({1100, 700}, desk.system);
        QCOMPARE(desk.journal, QStringList({"open wallpaper", "close wallpaper", "open wallpaper"}));

        // The point lies in the icon-sized region whose list is empty. That region still wins over
        // the wallpaper, so the open menu closes and no other opens in its place.
        center.rightClick({1000, 80}, desk.system);
        QVERIFY(!center.isOpen());
        QCOMPARE(desk.journal.last(), "close wallpaper");
        // The items outlive the close, so a view can still draw the old rows after isOpen() has
        // turned false.
        QCOMPARE(titles(center.items()), QStringList{"wallpaper"});
        // Three changes are the first opening, the move to the second point and the close.
        // Replacing a menu therefore counts as one change and does not pass through an empty
        // location on the way.
        QCOMPARE(location.count(), 3);
    }

    void dismissRunsOnceAndOnlyForShownMenus()
    {
        Desk desk;
        ContextMenuCenter &center = desk.center;
        int dismissed = 0;
        QSignalSpy ids(&center, &ContextMenuCenter::idChanged);

        // An empty list opens nothing: the id does not change and this dismissal is dropped rather
        // than run, as the count of 1 further down confirms.
        center.show({}, {10, 10}, [&] { ++dismissed; });
        QVERIFY(!center.isOpen());
        QCOMPARE(ids.count(), 0);

        center.show({command("A")}, {10, 10}, [&] { ++dismissed; });
        const QUuid first = center.id();
        // The same point again is a new menu; the first one's dismissal runs as it is replaced.
        center.show({command("B")}, {10, 10}, [&] { dismissed += 10; });
        QVERIFY(center.id() != first);
        QCOMPARE(dismissed, 1);
        center.close();
        center.close();
        center.finishOpen();
        // The second menu adds 10 where the first adds 1, so the total tells who ran and how
        // often: 1 + 10 is 11. A repeated close() or a finishOpen() after it would push the total
        // to 21 or more if it ran the dismissal again.
        QCOMPARE(dismissed, 11);

        // A region that went away while its menu was open hears nothing; the dismissal still runs.
        const QUuid region = desk.add("row", QRectF(0, 0, 100, 100), -1);
        center.rightClick({50, 50}, desk.system);
        center.removeRegion(region);
        center.close();
        QCOMPARE(desk.journal, QStringList{"open row"});

        // A region may remove itself as its menu closes: its callback still runs to the end.
        const QUuid self = desk.add("self", QRectF(0, 0, 100, 100), -1);
        ContextMenuCenter::Region replaced;
        replaced.frame = QRectF(0, 0, 100, 100);
        replaced.layer = -1;
        replaced.items = [] { return QList<MenuItem>{command("self")}; };
        const QString farewell = QStringLiteral("closed and removed");
        // The string is captured by value and lives inside the callback itself. If removeRegion()
        // destroyed the callback while it was running, the append after it would read freed
        // memory, so close() has to keep the callback alive until it returns.
        replaced.onClose = [&center, &desk, self, farewell] {
            center.removeRegion(self);
            desk.journal.append(farewell);
        };
        // Registering under an id already in use replaces the region, so the journal callbacks
        // that add() installed for "self" no longer run.
        center.registerRegion(self, replaced);
        center.rightClick({50, 50}, desk.system);
        center.close();
        QCOMPARE(desk.journal.last(), farewell);
    }

    // The close callback has to run before the chosen action, so that an action which opens
    // something new is not undone by a close that follows it.
    void choosingClosesTheMenuFirst()
    {
        QStringList log;
        QList<MenuItem> items{MenuItem::button("Run", [&] { log.append("run"); }),
                              MenuItem::button("Off", [&] { log.append("off"); }, {.enabled = false}),
                              MenuItem::tags({FinderTag::red, FinderTag::blue},
                                             [&](FinderTag tag) { log.append(FinderTags::rawValue(tag)); }),
                              MenuItem::submenu("More", {command("Deep", &log)}), MenuItem::separator()};
        MenuListModel model(items, [&] { log.append("close"); });
        QAbstractItemModelTester tester(&model);

        model.activate(0);
        // Row 1 is disabled, row 3 is a submenu and row 9 does not exist. None of them may close
        // the menu or run anything, so these three calls leave the log as it was.
        model.activate(1);
        model.activate(3);
        model.activate(9);
        model.toggleTag(2, "Green");
        // Tag names match by exact case, so "green" is ignored and does not even close the menu.
        model.toggleTag(2, "green");
        QCOMPARE(log, QStringList({"close", "run", "close", "Green"}));

        // Choosing Green went to the callback and did not alter the model's own selection, which
        // still holds the two tags the item was built with.
        QCOMPARE(model.data(model.index(2), MenuListModel::SelectedRole).toStringList(), QStringList({"Red", "Blue"}));
        QCOMPARE(model.data(model.index(1), MenuListModel::EnabledRole).toBool(), false);
        QCOMPARE(model.submenu(0), nullptr);
        // The caller owns the model that submenu() returns, hence the unique_ptr. The nested model
        // shares the parent's close callback, so choosing a row inside it closes the menu before
        // "Deep" runs.
        std::unique_ptr<MenuListModel> nested(model.submenu(3));
        log.clear();
        nested->activate(0);
        QCOMPARE(log, QStringList({"close", "Deep"}));
    }

    // Every menu shows the keys pressed, the same way, whether its row was written in key
    // symbols or in Qt's portable text.
    void shortcutsShowTheKeysPressed_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("shown");
        QTest::newRow("command") << "⌘," << "Ctrl+,";
        QTest::newRow("option and command") << "⌥⌘D" << "Ctrl+Alt+D";
        QTest::newRow("control and command") << "⌃⌘A" << "Ctrl+Super+A";
        QTest::newRow("every modifier") << "⌃⇧⌥⌘K" << "Ctrl+Alt+Shift+Super+K";
        QTest::newRow("portable super") << "Meta+Ctrl+A" << "Ctrl+Super+A";
        QTest::newRow("shift and command") << "⇧⌘N" << "Ctrl+Shift+N";
        QTest::newRow("delete key") << "⌘⌫" << "Ctrl+Backspace";
        QTest::newRow("arrow key") << "⌘↑" << "Ctrl+Up";
        // The last plus is the key and not a joiner, so splitting the text at plus signs would
        // lose it.
        QTest::newRow("plus key") << "⌘+" << "Ctrl++";
        QTest::newRow("minus sign") << "Ctrl+\u2212" << "Ctrl+-";
        QTest::newRow("portable order") << "Shift+Ctrl+T" << "Ctrl+Shift+T";
        QTest::newRow("named key alone") << "Space" << "Space";
        QTest::newRow("modifier alone") << "⌘" << "⌘";
        QTest::newRow("not a key") << "Soon" << "Soon";
    }
    void shortcutsShowTheKeysPressed()
    {
        QFETCH(QString, written);
        QFETCH(QString, shown);
        QCOMPARE(ShortcutText::native(written), shown);
        const MenuListModel model({MenuItem::button("Row", [] {}, {.shortcut = written})}, [] {});
        QCOMPARE(model.data(model.index(0), MenuListModel::ShortcutRole).toString(), shown);
    }

    // The corner sits 2 right of and 2 below the point. Where that overflows, the menu flips to
    // the other side: 1200 + 2 + 200 passes 1280, so x becomes 1200 - 2 - 200 = 998. The corner
    // goes no further left than 4 and no higher than 28.
    void placement_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QSizeF>("menu");
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<QPointF>("corner");
        QTest::newRow("room to spare") << QPointF(100, 100) << QSizeF(200, 300) << QSizeF(1280, 774) << QPointF(102, 102);
        QTest::newRow("flips left at the right edge") << QPointF(1200, 100) << QSizeF(200, 300) << QSizeF(1280, 774) << QPointF(998, 102);
        QTest::newRow("never past the left edge") << QPointF(150, 100) << QSizeF(200, 300) << QSizeF(300, 774) << QPointF(4, 102);
        QTest::newRow("flips up at the bottom") << QPointF(100, 700) << QSizeF(200, 300) << QSizeF(1280, 774) << QPointF(102, 398);
        // Neither side has room: downwards 302 + 600 passes 774, and flipping up would give 300 -
        // 2 - 600 = -302. The menu instead rests 4 above the bottom, at 774 - 4 - 600 = 170.
        QTest::newRow("pushed up, not into the bar") << QPointF(100, 300) << QSizeF(200, 600) << QSizeF(1280, 774) << QPointF(102, 170);
        QTest::newRow("taller than the area") << QPointF(100, 300) << QSizeF(200, 900) << QSizeF(1280, 774) << QPointF(102, 28);
        // With a size of zero the 2-unit gap alone overflows, as 1281 is past 1280 and 775 past
        // 774, so both axes flip.
        QTest::newRow("first menu, unmeasured") << QPointF(1279, 773) << QSizeF(0, 0) << QSizeF(1280, 774) << QPointF(1277, 771);
    }
    void placement()
    {
        QFETCH(QPointF, point);
        QFETCH(QSizeF, menu);
        QFETCH(QSizeF, area);
        QFETCH(QPointF, corner);
        QCOMPARE(MenuPlacement::clamped(point, menu, area), corner);
    }

    // The limit is the area's height less 36, with a floor of 120: 774 gives 738, while 100 would
    // give 64 and is raised to 120.
    void menuHeightLimit()
    {
        QCOMPARE(MenuPlacement::maxHeight(774), 738.0);
        QCOMPARE(MenuPlacement::maxHeight(100), 120.0);
    }

    // Offsets are relative to the parent panel, whose place on screen is origin. On the right x is
    // 187 + 2 = 189, and on the left it is the submenu's width plus 2, negated: -192. The y of 46
    // is 4 above the row's top.
    void submenuPlacement_data()
    {
        QTest::addColumn<QRectF>("row");
        QTest::addColumn<QSizeF>("submenu");
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<QPointF>("offset");
        const QRectF row(4, 50, 180, 20);
        QTest::newRow("right of the panel, level with the row") << row << QSizeF(190, 100) << QPointF(100, 100) << QSizeF(1280, 774) << QPointF(189, 46);
        QTest::newRow("left near the right edge") << row << QSizeF(190, 100) << QPointF(1000, 100) << QSizeF(1280, 774) << QPointF(-192, 46);
        // On screen the submenu would end at 500 + 46 + 300 = 846, past 774. Its top moves to 774
        // - 4 - 300 = 470, which is -30 from the panel. In the next row the same sum gives -130,
        // so the top stops at 28, or -472 from the panel.
        QTest::newRow("lifted near the bottom") << row << QSizeF(190, 300) << QPointF(100, 500) << QSizeF(1280, 774) << QPointF(189, -30);
        QTest::newRow("never above the bar") << row << QSizeF(190, 900) << QPointF(100, 500) << QSizeF(1280, 774) << QPointF(189, -472);
        QTest::newRow("no area: always right and level") << row << QSizeF(190, 900) << QPointF(5000, 5000) << QSizeF(0, 0) << QPointF(189, 46);
    }
    void submenuPlacement()
    {
        QFETCH(QRectF, row);
        QFETCH(QSizeF, submenu);
        QFETCH(QPointF, origin);
        QFETCH(QSizeF, area);
        QFETCH(QPointF, offset);
        QCOMPARE(MenuPlacement::subPlace(row, 187, submenu, origin, area), offset);
    }

    // The point may drift 8 units from the start, as (100, 108) does, but 9 units ends the hold.
    // The last row is held for 600 ms because the return comes at 100 ms: a hold that started
    // afresh there would reach 500 ms just in time and open.
    void longPress_data()
    {
        QTest::addColumn<QList<QPointF>>("moves");
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<bool>("opens");
        QTest::newRow("held still") << QList<QPointF>{} << 500 << true;
        QTest::newRow("released early") << QList<QPointF>{} << 499 << false;
        QTest::newRow("small wobble") << QList<QPointF>{{106, 104}, {100, 108}} << 500 << true;
        QTest::newRow("strayed and came back") << QList<QPointF>{{109, 100}, {100, 100}} << 600 << false;
    }
    void longPress()
    {
        QFETCH(QList<QPointF>, moves);
        QFETCH(int, heldMs);
        QFETCH(bool, opens);
        ManualClock clock;
        QObject context;
        MenuHold hold;
        QList<QPointF> opened;
        const auto open = [&](QPointF p) { opened.append(p); };
        const QPointF start(100, 100);
        hold.update(start, start, clock, &context, open);
        for (const QPointF &p : moves) {
            clock.advance(50);
            hold.update(start, p, clock, &context, open);
        }
        // Stops 1 ms before the release so that one more update arrives just before the deadline.
        // If an update restarted the timer, the rows held for 500 ms would not open.
        clock.advance(heldMs - 50 * moves.size() - 1);
        hold.update(start, start, clock, &context, open);
        clock.advance(1);
        hold.cancel();
        // Runs well past the deadline after cancel(), so a timer that was left pending would show
        // up as an unexpected opening.
        clock.advance(1000);
        QCOMPARE(opened, opens ? QList<QPointF>{start} : QList<QPointF>{});
    }

    void rightClickRouterClaims_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("claims");
        QTest::newRow("right") << int(Qt::RightButton) << int(Qt::NoModifier) << true;
        // Qt's Meta stands for the Control key and Qt's Control for Command, the same mapping as
        // in the shortcut table. That is why a left click with ControlModifier is not claimed.
        QTest::newRow("Control-click") << int(Qt::LeftButton) << int(Qt::MetaModifier) << true;
        QTest::newRow("left") << int(Qt::LeftButton) << int(Qt::NoModifier) << false;
        QTest::newRow("Command-click") << int(Qt::LeftButton) << int(Qt::ControlModifier) << false;
        QTest::newRow("middle") << int(Qt::MiddleButton) << int(Qt::NoModifier) << false;
    }
    void rightClickRouterClaims()
    {
        QFETCH(int, button);
        QFETCH(int, modifiers);
        QFETCH(bool, claims);
        QCOMPARE(RightClickRouter::claims(Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers)), claims);
    }

    void pickerChecksEqualOptions()
    {
        PickerMenu picker;
        QSignalSpy chosen(&picker, &PickerMenu::chosen);
        // Rows are checked by comparing values, not positions, so both rows holding "a" are
        // checked although their labels differ.
        const MenuItems menu = picker.items({"a", "b", "a"}, "a", {"A", "B", "A again"});
        QCOMPARE(titles(menu.items), QStringList({"A", "B", "A again"}));
        QCOMPARE(menu.items[0].checked, true);
        QCOMPARE(menu.items[1].checked, false);
        QCOMPARE(menu.items[2].checked, true);
        menu.items[0].action();
        QCOMPARE(chosen.value(0).value(0).toString(), "a");

        // Numbers compare across types: 3.0 matches neither integer and leaves both rows
        // unchecked, while 2.0 matches the integer 2.
        const MenuItems stray = picker.items({1, 2}, 3.0, {"One", "Two"});
        QVERIFY(!stray.items[0].checked && !stray.items[1].checked);
        QVERIFY(picker.items({1, 2}, 2.0, {"One", "Two"}).items[1].checked);
        QCOMPARE(picker.items({}, "a", {}).count(), 0);
    }

    void desktopMenuFollowsAppearance()
    {
        Desk desk;
        SystemState &system = desk.system;
        system.preferences().setAutoAppearance(true);
        // Builds the menu again on each call, because the check marks are set when the items are
        // made and a kept list would show the state before the last action.
        const auto appearance = [&] { return DesktopMenu::items(system)[2].items; };
        const auto checked = [](const QList<MenuItem> &items) {
            QStringList out;
            for (const MenuItem &item : items) {
                if (item.checked)
                    out.append(item.title);
            }
            return out;
        };
        QCOMPARE(titles(DesktopMenu::items(system)),
                 QStringList({"Change Wallpaper…", "Dynamic Wallpaper", "Appearance", "-", "New Explorer Window",
                              "Search", "Show Desktop", "-", "Display Settings…", "About OrvoOS"}));
        QCOMPARE(checked(appearance()), QStringList{"Automatic"});
        const bool dark = system.preferences().isDark();
        // Automatic is a toggle: off again, the appearance stays as it is.
        appearance()[2].action();
        QVERIFY(!system.preferences().autoAppearance());
        QCOMPARE(system.preferences().isDark(), dark);
        QCOMPARE(checked(appearance()), QStringList{dark ? "Dark" : "Light"});
        appearance()[0].action();
        QCOMPARE(checked(appearance()), QStringList{"Light"});

        // Fixing the dynamic wallpaper keeps the picture on screen.
        const int shown = system.preferences().wallpaperIndex();
        DesktopMenu::items(system)[1].action();
        QCOMPARE(system.preferences().wallpaper()->fixedWallpaper(), std::optional(shown));
        QVERIFY(!DesktopMenu::items(system)[1].checked);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its moc output
// has to be included here, after the class.
ORVO_TEST_MAIN(MenusTest)
#include "tst_menus.moc"
