/*
 * Puts the SidebarAppLayout QML component and its SidebarRow into a real window and checks their
 * geometry, colours, signals and menus. load() builds a layout from QML text, the test hands it
 * rows through its items property, and the items that result are looked up by object name. load()
 * needs the window that init() opens, and cleanup() deletes the layout before that window closes.
 * Two tests build their own QML instead and leave the layout pointer null. Press and drag delays
 * run on the manual clock, so they pass only when a test advances it.
 */
#include "App/SystemServices.h"
#include "Kit/SidebarApp/SidebarItem.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilePlaces.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/SystemState/SystemState.h"
#include "Shared/ContextMenu/MenuHoldWatch.h"

#include "FilesScene.h"
#include "SceneQuery.h"
#include "TestMain.h"

#include <QMimeData>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>

#include <memory>

using namespace SceneQuery;

namespace {

// The symbol is set even when a dot is given, so a test can tell that the dot wins over it. An
// absent dot and a transparent one are different things: the first is an empty optional, the
// second holds a colour.
SidebarItem row(const QString &id, const QString &title, const QString &header = {},
                std::optional<QColor> dot = std::nullopt)
{
    SidebarItem item;
    item.id = id;
    item.title = title;
    item.symbol = QStringLiteral("doc");
    item.header = header;
    item.dot = dot;
    return item;
}

// Wraps each item in a QVariant of its own type, which is the form in which the QML items property
// takes a list from setProperty().
QVariantList toList(const QList<SidebarItem> &items)
{
    QVariantList list;
    for (const SidebarItem &item : items)
        list << QVariant::fromValue(item);
    return list;
}

// The width of a text at each line it lays out.
class LineWidths : public QObject
{
    Q_OBJECT

public:
    // Connects by signal name at run time, since the signal belongs to a private Qt Quick class.
    // The slot leaves out the argument. Lines laid out before this connection are not recorded, so
    // it has to be made before the text gets its first layout.
    explicit LineWidths(QQuickItem *text) { connect(text, SIGNAL(lineLaidOut(QQuickTextLine *)), SLOT(laidOut())); }

    // One entry for each line at each layout: a title of two lines that is laid out twice leaves
    // four entries.
    QList<qreal> widths;

public Q_SLOTS:
    // Runs directly inside the signal, so it reads the width the text has in the middle of its
    // layout and not the one it ends up with. sender() is valid only while a signal is calling the
    // slot.
    void laidOut() { widths << qobject_cast<QQuickItem *>(sender())->width(); }
};

} // namespace

class SidebarLayoutTest : public FilesScene
{
    Q_OBJECT

public:
    // Long presses and spring-loading are timed on the manual clock.
    SidebarLayoutTest() : FilesScene(Time::manual) {}

private:
    // Owned by the test: load() gives it a parent item but no QObject parent, so cleanup() has to
    // delete it.
    QQuickItem *layout = nullptr;

    // The properties are pasted between the braces of the layout as they stand, so they may be
    // bindings, functions or new property declarations, one to a line.
    void load(const QByteArray &properties)
    {
        QQmlComponent component(engine);
        // The URL names no real file. It is what error messages carry and what relative paths in
        // the text would be resolved against.
        component.setData("import QtQuick\nimport OrvoOS\nSidebarAppLayout { width: 640; height: 400\n"
                              + properties + "\n}",
                          QUrl(QStringLiteral("qrc:/tst_sidebarlayout.qml")));
        QObject *object = component.create();
        QVERIFY2(object, qPrintable(component.errorString()));
        layout = qobject_cast<QQuickItem *>(object);
        // Without a parent item the layout would belong to no window, and so would get no pointer,
        // key or drag events.
        layout->setParentItem(window->contentItem());
    }

    // A drag carrying a file comes to rest at the point, or leaves the window.
    void dragFileTo(QPoint point)
    {
        // The events hold a bare pointer to this data. sendEvent() delivers before it returns, so
        // the data has to live just until the second call is done.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
        // The enter has to come before the move, the order in which a platform reports a drag.
        // Both carry the same point, so the drag counts as resting from here on.
        QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        QDragMoveEvent move(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
    }
    void dragLeaves()
    {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window, &leave);
    }

private Q_SLOTS:
    void init() { QVERIFY(openWindow(QSize(640, 400))); }

    void cleanup()
    {
        // Runs after a failed test too, which may have stopped with its menu still open.
        m_services.root().menus().close();
        delete layout;
        // Reset so that a following test that never calls load() does not have the old layout
        // deleted a second time.
        layout = nullptr;
        closeWindow();
    }

    void headersBelongToTheRowsThatCarryThem()
    {
        load("");
        layout->setProperty("items", toList({row("a", "Alpha", "First"), row("b", "Beta"),
                                             row("c", "Gamma", "Second"), row("d", "Delta", "Third")}));
        // Beta carries no header and gets none: four rows make three headers.
        QCOMPARE(texts(visibleNamed(layout, "sidebarHeader")), (QStringList{"First", "Second", "Third"}));
        QCOMPARE(texts(visibleNamed(layout, "sidebarRowTitle")), (QStringList{"Alpha", "Beta", "Gamma", "Delta"}));
        // The header sits directly above its own row.
        const QList<QQuickItem *> headers = visibleNamed(layout, "sidebarHeader");
        const QList<QQuickItem *> titles = visibleNamed(layout, "sidebarRowTitle");
        // "Second" lies below Beta, the row before it, and above Gamma, the row that carries it.
        // Scene coordinates are compared because a header and a title need not share a parent.
        QVERIFY(headers[1]->mapToScene({}).y() > titles[1]->mapToScene({}).y());
        QVERIFY(headers[1]->mapToScene({}).y() < titles[2]->mapToScene({}).y());
    }

    // A new row's title is laid out at the row's own width only, and the row is as tall as its
    // title from the start: each step on the way would lay out the text again, or move the rows
    // below it.
    void aNewRowIsLaidOutAtItsOwnSizeAtOnce()
    {
        QQmlComponent component(engine);
        component.setData("import QtQuick\nimport OrvoOS\nSidebarRow { width: 170; colors: SidebarPalette {} }",
                          QUrl(QStringLiteral("qrc:/tst_sidebarrow.qml")));
        // beginCreate() makes the row but holds back its completion, which leaves time to set the
        // item and start listening. With a plain create() the first layout would be over before
        // LineWidths was connected.
        std::unique_ptr<QObject> object(component.beginCreate(engine->rootContext()));
        QVERIFY2(object, qPrintable(component.errorString()));
        object->setProperty("item", QVariant::fromValue(row("a", "A title long enough to wrap onto a second line")));
        auto *title = object->findChild<QQuickItem *>(QStringLiteral("sidebarRowTitle"));
        LineWidths lines(title);
        component.completeCreate();

        // 170 less 14, 15.5 and 7.5 is 133. This and the heights below are read straight after
        // completeCreate(), with no polish or event loop between, so a size that settled later
        // would fail.
        QCOMPARE(title->width(), 170 - 14 - 15.5 - 7.5);
        // The loop below would pass without checking anything if no line had been laid out.
        QVERIFY(!lines.widths.isEmpty());
        for (qreal width : std::as_const(lines.widths))
            QCOMPARE(width, title->width());
        QVERIFY(title->height() > 20);
        QCOMPARE(qobject_cast<QQuickItem *>(object.get())->height(), title->height() + 8);
    }

    void clickingARowReportsItsIdAndTheSelectionHighlightsIt()
    {
        // The selection is set before there are rows, so it has to take hold when the row with
        // that id arrives.
        load("selection: \"b\"");
        layout->setProperty("items", toList({row("a", "Alpha"), row("b", "Beta")}));
        QList<QQuickItem *> rows = visibleNamed(layout, "sidebarRow");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0]->property("selected").toBool(), false);
        QCOMPARE(rows[1]->property("selected").toBool(), true);

        QSignalSpy selected(layout, SIGNAL(rowSelected(QVariant)));
        click(rows[0]);
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().first().toString(), QStringLiteral("a"));
        // The layout only reports: the caller decides what becomes selected.
        QCOMPARE(rows[1]->property("selected").toBool(), true);

        // An id that no row has highlights nothing, rather than leaving the highlight where it
        // was.
        layout->setProperty("selection", QStringLiteral("gone"));
        QCOMPARE(visibleNamed(layout, "sidebarSelection").size(), 0);
    }

    void aPressedRowDimsInPlace()
    {
        load("");
        layout->setProperty("items", toList({row("a", "Alpha"), row("b", "Beta")}));
        QQuickItem *title = visibleNamed(layout, "sidebarRowTitle").first();
        // Mapped to the scene, the rectangle also shows a shift or scaling of any item above the
        // title, not just of the title itself.
        const QRectF before = title->mapRectToScene(title->boundingRect());
        QTest::mousePress(window, Qt::LeftButton, {}, before.center().toPoint());
        QCOMPARE(title->mapRectToScene(title->boundingRect()), before);
        // An item's opacity property holds its own value, not what it inherits, so the visible one
        // is the product up to the root. The test need not know which item dims, but it notices
        // two that do: 0.85 twice would give 0.7225.
        qreal opacity = 1;
        for (QQuickItem *up = title; up; up = up->parentItem())
            opacity *= up->opacity();
        QCOMPARE(opacity, 0.85);
        QTest::mouseRelease(window, Qt::LeftButton, {}, before.center().toPoint());
    }

    void inactiveWindowKeepsTheSelectionVisibleInNeutralColours()
    {
        load("selection: \"a\"");
        layout->setProperty("items", toList({row("a", "Alpha"), row("b", "Beta")}));
        const QList<QQuickItem *> rows = visibleNamed(layout, "sidebarRow");
        QCOMPARE(rows[0]->property("labelColor").value<QColor>(), QColor(Qt::white));
        // The highlight stays, but the label gives up its white and the symbol takes the colour it
        // has in an unselected row.
        layout->setProperty("windowActive", false);
        QCOMPARE(visibleNamed(layout, "sidebarSelection").size(), 1);
        QVERIFY(rows[0]->property("labelColor").value<QColor>() != QColor(Qt::white));
        QCOMPARE(rows[0]->property("symbolColor").value<QColor>(), rows[1]->property("symbolColor").value<QColor>());
    }

    void aDotReplacesTheSymbol()
    {
        load("");
        // The dot is fully transparent and still counts: having a dot is what decides, not its
        // colour. Only "Doc" is left to show a symbol.
        layout->setProperty("items", toList({row("t", "Tag", {}, QColor(Qt::transparent)), row("d", "Doc")}));
        QCOMPARE(visibleNamed(layout, "sidebarDot").size(), 1);
        QCOMPARE(visibleNamed(layout, "sidebarRowSymbol").size(), 1);
    }

    void searchFieldOnlyWithSearchTextAndClearEmptiesIt()
    {
        load("");
        QCOMPARE(visibleNamed(layout, "sidebarSearch").size(), 0);
        // Setting the text at all brings the field, even with nothing in it. The clear button
        // waits until there is something to clear.
        layout->setProperty("searchText", QString());
        QCOMPARE(visibleNamed(layout, "sidebarSearch").size(), 1);
        QCOMPARE(visibleNamed(layout, "sidebarSearchClear").size(), 0);

        // Listening starts before "abc" is set from outside, so the count of one after the click
        // also shows that a text set by the caller is not reported as an edit.
        QSignalSpy edited(layout, SIGNAL(searchEdited(QString)));
        layout->setProperty("searchText", QStringLiteral("abc"));
        const QList<QQuickItem *> clear = visibleNamed(layout, "sidebarSearchClear");
        QCOMPARE(clear.size(), 1);
        click(clear.first());
        QCOMPARE(edited.size(), 1);
        QCOMPARE(edited.first().first().toString(), QString());

        QQuickItem *input = visibleNamed(layout, "sidebarSearchInput").first();
        // Keys go to the item with focus, so the input has to have it before Escape is sent.
        input->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_Escape);
        QCOMPARE(edited.size(), 2);
        QCOMPARE(edited.last().first().toString(), QString());
    }

    void longListsScrollAndLeaveAMarginBelowTheLastRow()
    {
        load("");
        QList<SidebarItem> many;
        // Forty rows are far more than a height of 400 can show, so there is something to scroll.
        for (int i = 0; i < 40; ++i)
            many << row(QString::number(i), QStringLiteral("Row %1").arg(i));
        layout->setProperty("items", toList(many));
        auto *list = layout->property("rowList").value<QQuickItem *>();
        // The content height is read after a polish, when the rows have been laid out. The second
        // polish, after the jump to the end, brings in the rows that have come into view there.
        polish(layout);
        QVERIFY(list->property("contentHeight").toReal() > list->height());
        list->setProperty("contentY", list->property("contentHeight").toReal() - list->height());
        polish(layout);
        const QQuickItem *last = visibleNamed(layout, "sidebarRow").last();
        const qreal gap = list->mapToScene({0, list->height()}).y()
            - last->mapToScene({0, last->height()}).y();
        // The distance from the bottom of the last row to the bottom of the list when scrolled to
        // its end. Rounding lets fractions of a pixel pass.
        QCOMPARE(qRound(gap), 14);
    }

    // A provider gives each row the menu it has for that row at the moment it opens, on a right
    // click or a long press; all rows share the window's one press watch. No provider, no menu.
    void rowMenusComeFromTheProvider()
    {
        load("property string suffix: \"\"\n"
             "sidebarMenu: id => [{ title: \"Open \" + id + suffix }]");
        QVERIFY(addRouter());
        // Rows lie in a window of the desktop: the settings window, over the whole test window.
        WindowTable &windows = m_services.root().system().windows();
        windows.open(AppID::settings);
        windows.focus(WindowKey::app(AppID::settings));
        windows.moveWindow(WindowKey::app(AppID::settings), QRectF(0, 0, 640, 400));
        layout->setProperty("items", toList({row("a", "Alpha"), row("b", "Beta"), row("c", "Gamma")}));
        const QList<QQuickItem *> rows = visibleNamed(layout, "sidebarRow");
        ContextMenuCenter &center = m_services.root().menus();
        // value(0) gives an empty item when the menu has none, so the comparison fails instead of
        // reading past the end.
        const auto firstTitle = [&] { return center.items().value(0).title; };

        QTest::mouseClick(window, Qt::RightButton, {}, centreOf(rows[1]).toPoint());
        QVERIFY(center.isOpen());
        QCOMPARE(firstTitle(), QStringLiteral("Open b"));
        center.close();

        // Changed after the rows exist: the title "Open c now" can come only from a provider
        // called when the menu opens.
        layout->setProperty("suffix", QStringLiteral(" now"));
        ManualClock &clock = m_clock;
        QTest::mousePress(window, Qt::LeftButton, {}, centreOf(rows[2]).toPoint());
        // The button is still down: the press becomes a long one through the clock alone, without
        // any real waiting.
        clock.advance(500);
        QVERIFY(center.isOpen());
        QCOMPARE(firstTitle(), QStringLiteral("Open c now"));
        QTest::mouseRelease(window, Qt::LeftButton, {}, centreOf(rows[2]).toPoint());
        center.close();
        QCOMPARE(window->findChildren<MenuHoldWatch *>().size(), 1);

        // The same right click on the same row opened a menu above, so the missing provider is
        // what keeps it closed now.
        layout->setProperty("sidebarMenu", QVariant::fromValue(nullptr));
        QTest::mouseClick(window, Qt::RightButton, {}, centreOf(rows[1]).toPoint());
        QVERIFY(!center.isOpen());
        windows.close(WindowKey::app(AppID::settings));
    }

    // Resting a drag of files on a row with a drop folder blinks its highlight twice and then shows
    // that folder in Files, 1.26 s after the drag came to rest; leaving earlier, or resting on the
    // row of the folder shown, shows nothing new.
    void aRestingDragSpringLoadsTheRowsFolder_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<qint64>("restMs");
        QTest::addColumn<bool>("sprung");
        QTest::newRow("rests long enough") << "b" << qint64(1260) << true;
        // One millisecond short of 900, where the highlight is first seen to go out.
        QTest::newRow("leaves before the blink") << "b" << qint64(899) << false;
        QTest::newRow("leaves after one blink") << "b" << qint64(1100) << false;
        QTest::newRow("the row's folder is shown already") << "a" << qint64(2000) << false;
    }

    void aRestingDragSpringLoadsTheRowsFolder()
    {
        QFETCH(QString, shown);
        QFETCH(qint64, restMs);
        QFETCH(bool, sprung);
        ManualClock &clock = m_clock;
        FilesModel &files = m_services.root().files();
        const QUrl folder(QStringLiteral("file:///tmp/a"));
        // Files starts in the folder of row b, so a change to that of row a is visible; in the
        // last case it is in a's folder from the start.
        files.goTo(QUrl(QStringLiteral("file:///tmp/") + shown), false);
        load("dropFolder: id => \"file:///tmp/\" + id");
        layout->setProperty("items", toList({row("a", "Alpha"), row("b", "Beta")}));
        QQuickItem *target = visibleNamed(layout, "sidebarRow").first();

        dragFileTo(centreOf(target).toPoint());
        QVERIFY(target->property("dropLit").toBool());
        QQuickItem *highlight = named(target, "folderDropHighlight").first();
        // The state after each step of 45 ms: entry n is taken (n + 1) * 45 ms after the drag came
        // to rest.
        QList<bool> lit;
        for (qint64 at = 0; at < restMs; at += 45) {
            // The last step is cut so that the rest lasts exactly restMs: 899 is 19 steps of 45
            // and one of 44, while 1260 is 28 full steps.
            clock.advance(std::min<qint64>(45, restMs - at));
            lit << target->property("dropLit").toBool();
        }
        dragLeaves();
        QVERIFY(!target->property("dropLit").toBool());
        // dropLit falls at once, but the highlight may take a moment to fade, so its opacity is
        // waited for.
        QTRY_COMPARE(highlight->opacity(), 0.0);
        QCOMPARE(FilePlaces::samePlace(files.current(), folder), sprung || shown == "a");
        if (sprung) {
            // Lit, then off and on twice.
            QCOMPARE(lit.count(false), 4);
            // These entries are at 900, 990, 1080 and 1170 ms: off, on, off, on. With four dark
            // samples in all, each dark spell is about two steps long.
            QVERIFY(!lit.at(19) && lit.at(21) && !lit.at(23) && lit.at(25));
        }
    }

    void tornDownFromAboveItStaysQuiet()
    {
        // The layout sits two levels below the holder and takes its rows through a binding to it.
        // The member pointer stays null here, as the test deletes the tree itself.
        QQmlComponent component(engine);
        component.setData("import QtQuick\nimport OrvoOS\n"
                          "Item { id: holder; property var rows: []\n"
                          "    Item { SidebarAppLayout { width: 300; height: 300; items: holder.rows } } }",
                          QUrl(QStringLiteral("qrc:/tst_sidebarholder.qml")));
        auto *holder = qobject_cast<QQuickItem *>(component.create());
        QVERIFY2(holder, qPrintable(component.errorString()));
        holder->setParentItem(window->contentItem());
        holder->setProperty("rows", toList({row("a", "Alpha", "First"), row("b", "Beta")}));
        // The pattern matches any message that has text, so from here on a single warning fails
        // the test. It is set after the tree is built, to cover the teardown.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        // A closing window drops its tree from the top: the layout goes as a child of what holds it,
        // while the rows it was given are taken apart around it.
        delete holder->childItems().constFirst();
        delete holder;
    }
};

ORVO_TEST_MAIN(SidebarLayoutTest)
#include "tst_filesapp_sidebarlayout.moc"
