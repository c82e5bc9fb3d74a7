/*
 * Drives the content area of the Files window without a window: tests hand it the frames a view
 * would report, then send clicks and marquee drags as plain positions and points. FilesContent
 * turns these into changes of the model's selection, anchor and rename state, and the tests read
 * the results back from the model. A fresh model and content are built before each test, with ten
 * files listed and the icon grid shown. Layout arithmetic, such as column counts and cell frames,
 * is tested on its own with given widths, and the folder menu is tested by its entries and their
 * actions.
 */
#include "TestMain.h"

#include "FilesModelServices.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Files/FilePlaces.h"

#include "Apps/Files/FilesContent.h"
#include "Apps/Files/FilesContentLayout.h"
#include "Apps/Files/FilesFolderMenu.h"
#include "Model/Files/FileListModel.h"
#include "Platform/AppPaths.h"

#include <QTest>

using namespace FilesContentLayout;

namespace {

// The address of the file at position i, the same whichever folder is listed. One-digit numbers
// keep name order and position order alike, so item(3) is also the fourth row.
QUrl item(int i)
{
    return QUrl::fromLocalFile(QStringLiteral("/shown/f%1").arg(i));
}

// Ten plain files in every folder but the Trash, which is empty.
FolderListing tenFiles(const QUrl &folder)
{
    FolderListing listing;
    // The folder is standardized before the comparison, so another spelling of the Trash's path is
    // still recognised.
    if (FilePlaces::standardized(folder) == AppPaths::trashFolder())
        return listing;
    for (int i = 0; i < 10; ++i) {
        FileItem file;
        file.url = item(i);
        file.name = QStringLiteral("f%1").arg(i);
        listing.items.append(file);
    }
    return listing;
}

// Sets ignore order, so a selection is compared by its members and not by the order in which they
// were added.
QSet<QUrl> items(std::initializer_list<int> indices)
{
    QSet<QUrl> set;
    for (int i : indices)
        set.insert(item(i));
    return set;
}

// Gives a pointer into the caller's list, or null when no top-level entry has the title. The list
// must outlive the pointer, so call it on a named menu and not on a temporary one. Submenus are
// not searched.
const MenuItem *find(const QList<MenuItem> &menu, const QString &title)
{
    for (const MenuItem &row : menu) {
        if (row.title == title)
            return &row;
    }
    return nullptr;
}

} // namespace

class FilesContentTest : public QObject
{
    Q_OBJECT

    FilesModelServices m_services;
    // The content is handed a reference to the model, so the model has to be created first and
    // released last.
    std::unique_ptr<FilesModel> m_model;
    std::unique_ptr<FilesContent> m_content;

    FilesModel &model() { return *m_model; }

    // Switches the mode and sets the geometry of both views, so hit tests have frames to work with
    // in either mode. The list rectangle is that of the first row: 22 high, starting where the
    // 20.5 header ends.
    void showIn(FilesViewState::ViewMode mode)
    {
        model().view().setViewMode(mode);
        // A grid 400 wide at the area's top-left, three columns; list rows below a 20.5 header.
        m_content->setGridFrame(QRectF(0, 0, 400, 600));
        m_content->setColumns(3);
        m_content->setListRows(QRectF(0, 20.5, 400, 22));
    }

private Q_SLOTS:
    void init()
    {
        m_model = std::make_unique<FilesModel>(tenFiles, m_services);
        // The listing may arrive after the constructor returns, so wait for it. Positions used by
        // the tests mean nothing before the ten rows are there.
        QTRY_VERIFY(!model().loading());
        QCOMPARE(model().visibleItemsModel()->rowCount(), 10);
        m_content = std::make_unique<FilesContent>();
        m_content->use(model());
        // Sets icon mode explicitly, which the folder menu test relies on when it expects the
        // first View entry to be checked.
        showIn(FilesViewState::ViewMode::icons);
    }

    void cleanup()
    {
        // Content goes before the model it uses, so it is never left with a model already
        // destroyed.
        m_content.reset();
        m_model.reset();
    }

    // The counts fit columns of at least 100, with 5 between them and 12 of padding on both sides.
    // For 229: 229 − 24 = 205 = 2 × 100 + 5, so two columns just fit, and 228.9 falls back to one.
    // The count never drops below one, even at width 0.
    void gridColumns_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("400 wide") << 400.0 << 3;
        QTest::newRow("exactly two pitches") << 229.0 << 2;
        QTest::newRow("just short of two") << 228.9 << 1;
        QTest::newRow("narrower than a column") << 100.0 << 1;
        QTest::newRow("no width") << 0.0 << 1;
        QTest::newRow("wide window") << 1200.0 << 11;
    }

    void gridColumns()
    {
        QFETCH(qreal, width);
        QFETCH(int, columns);
        // The qualified name is needed: inside the class, the test slot of the same name hides the
        // layout function.
        QCOMPARE(FilesContentLayout::gridColumns(width), columns);
    }

    // Cells sit centred in columns that share the width; the frame moves them as the grid scrolls.
    void gridFramesFollowTheGrid_data()
    {
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("index");
        QTest::addColumn<QRectF>("cell");
        // At width 400, three columns share 400 − 24 − 2 × 5 = 366, or 122 each. An 85 wide cell
        // centred in that starts at 12 + 18.5 = 30.5, and the next column lies 127 further on.
        QTest::newRow("first") << QRectF(0, 0, 400, 0) << 3 << 0 << QRectF(30.5, 12, 85, 88.5);
        QTest::newRow("second line, second column") << QRectF(0, 0, 400, 0) << 3 << 4 << QRectF(157.5, 109, 85, 88.5);
        // Lines are 97 apart, so position 3 starts the second line at 12 + 97 = 109; a frame
        // scrolled to −50 puts it at 59.
        QTest::newRow("scrolled by 50") << QRectF(0, -50, 400, 0) << 3 << 3 << QRectF(30.5, 59, 85, 88.5);
        // The single column is 100 − 24 = 76 wide, narrower than the 85 wide cell. Centring then
        // gives a negative offset of 4.5, and the cell sticks out on both sides instead of
        // shrinking.
        QTest::newRow("one column") << QRectF(10, 0, 100, 0) << 1 << 2 << QRectF(10 + 12 - 4.5, 206, 85, 88.5);
    }

    void gridFramesFollowTheGrid()
    {
        QFETCH(QRectF, frame);
        QFETCH(int, columns);
        QFETCH(int, index);
        QFETCH(QRectF, cell);
        const IconGridBox grid{frame, columns};
        QList<QUrl> urls;
        // A cell's place comes from the position in the list, so the files before the tested one
        // must be there too.
        for (int i = 0; i <= index; ++i)
            urls.append(item(i));
        QCOMPARE(grid.frames(urls).value(item(index)), cell);
        QCOMPARE(grid.frames({}).size(), 0);
    }

    void listColumns_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("scrolls");
        QTest::addColumn<bool>("date");
        QTest::addColumn<bool>("size");
        QTest::addColumn<bool>("kind");
        // Columns appear one after another as the width grows: date at 380, then size, then kind.
        QTest::newRow("names only") << 379.0 << false << false << false << false;
        QTest::newRow("date") << 380.0 << false << true << false << false;
        QTest::newRow("date and size") << 480.0 << false << true << true << false;
        QTest::newRow("every column") << 600.0 << false << true << true << true;
        // A scrolling list at 391 still shows no date although 380 would do, and at 612 it shows
        // what 600 shows without scrolling. The width reserved for the gutter is therefore more
        // than 11 and at most 12.
        QTest::newRow("a scrolling list needs the gutter too") << 391.0 << true << false << false << false;
        QTest::newRow("a scrolling list with room") << 612.0 << true << true << true << true;
    }

    void listColumns()
    {
        QFETCH(qreal, width);
        QFETCH(bool, scrolls);
        QFETCH(bool, date);
        QFETCH(bool, size);
        QFETCH(bool, kind);
        QCOMPARE(FilesContent::showsDate(width, scrolls), date);
        QCOMPARE(FilesContent::showsSize(width, scrolls), size);
        QCOMPARE(FilesContent::showsKind(width, scrolls), kind);
    }

    void pointsHitTheItemsUnderThem()
    {
        // The first cell covers x 30.5 to 115.5 and y 12 to 100.5; position 4 covers x 157.5 to
        // 242.5 and y 109 to 197.5.
        QCOMPARE(m_content->itemAt(QPointF(40, 20)), 0);
        QCOMPARE(m_content->itemAt(QPointF(200, 150)), 4);
        // Padding, the gap between cells and below the last cell hit nothing.
        QCOMPARE(m_content->itemAt(QPointF(5, 5)), -1);
        // y 104 lies between the first line's end at 100.5 and the second line's start at 109.
        QCOMPARE(m_content->itemAt(QPointF(40, 104)), -1);
        QCOMPARE(m_content->itemAt(QPointF(200, 400)), -1);

        showIn(FilesViewState::ViewMode::list);
        // y 10 is inside the header, which belongs to no row.
        QCOMPARE(m_content->itemAt(QPointF(100, 10)), -1);
        // Row 3 runs from 86.5 to 108.5, and the point is at 87.5. Row 10 would be the eleventh,
        // so the point below is past the end.
        QCOMPARE(m_content->itemAt(QPointF(100, 20.5 + 22 * 3 + 1)), 3);
        QCOMPARE(m_content->itemAt(QPointF(100, 20.5 + 22 * 10 + 1)), -1);
    }

    // The anchor starts at position 5; each click ends with the keys held then.
    void clicksSelect_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QList<int>>("modifiers");
        QTest::addColumn<QSet<QUrl>>("selection");
        QTest::addColumn<int>("anchor");
        const int shift = Qt::ShiftModifier;
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("plain") << QList<int>{5, 2} << QList<int>{0, 0} << items({2}) << 2;
        QTest::newRow("shift back from the anchor") << QList<int>{5, 2} << QList<int>{0, shift} << items({2, 3, 4, 5}) << 5;
        // The second Shift click replaces the first range instead of adding to it: 2 to 5 is
        // dropped and 5 to 8 selected, since both ranges start from the anchor at 5.
        QTest::newRow("shift again keeps the anchor")
            << QList<int>{5, 2, 8} << QList<int>{0, shift, shift} << items({5, 6, 7, 8}) << 5;
        // Shift wins over Ctrl, so the range is selected and the anchor stays at 5.
        QTest::newRow("shift with ctrl is a shift") << QList<int>{5, 7} << QList<int>{0, shift | ctrl} << items({5, 6, 7}) << 5;
        QTest::newRow("ctrl adds") << QList<int>{5, 1} << QList<int>{0, ctrl} << items({1, 5}) << 1;
        // A Ctrl click moves the anchor even when it deselects the item, so the anchor can name an
        // item that is not selected.
        QTest::newRow("ctrl removes the last") << QList<int>{5, 5} << QList<int>{0, ctrl} << QSet<QUrl>() << 5;
        QTest::newRow("alt counts for nothing") << QList<int>{5, 3} << QList<int>{0, int(Qt::AltModifier)} << items({3}) << 3;
    }

    void clicksSelect()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QList<int>, modifiers);
        QFETCH(QSet<QUrl>, selection);
        QFETCH(int, anchor);
        for (int i = 0; i < clicks.size(); ++i)
            m_content->click(clicks[i], modifiers[i]);
        QCOMPARE(model().selection(), selection);
        QCOMPARE(model().view().selectionAnchor(), item(anchor));
    }

    // With no anchor there is no range to build, so the click acts as a plain one and sets the
    // anchor for the next.
    void aShiftClickWithoutAnAnchorSelectsTheItem()
    {
        m_content->click(6, Qt::ShiftModifier);
        QCOMPARE(model().selection(), items({6}));
        QCOMPARE(model().view().selectionAnchor(), item(6));
    }

    // A click keeps the rename field only on the item being renamed, and only without keys.
    void clicksEndARenameElsewhere()
    {
        model().view().setRenaming(item(3));
        m_content->click(3, 0);
        QCOMPARE(model().view().renaming(), item(3));
        m_content->click(4, 0);
        QCOMPARE(model().view().renaming(), QUrl());

        model().view().setRenaming(item(3));
        m_content->clickEmpty();
        QCOMPARE(model().view().renaming(), QUrl());
        // The click on position 4 had left that item selected, so an empty set shows that
        // clickEmpty clears the selection as well as the rename.
        QVERIFY(model().selection().isEmpty());
    }

    void theMarqueeSelectsWhatItCrosses()
    {
        // From the padding across the first two cells, then back over the first only.
        m_content->dragMarquee(QPointF(5, 5), QPointF(200, 50), 0);
        // The rectangle spans x 5 to 200, which reaches the second cell at 157.5 but not the third
        // at 284.5. The selection already follows the drag before it ends.
        QVERIFY(m_content->marqueeShown());
        QCOMPARE(model().selection(), items({0, 1}));
        // Each call gives the whole drag from its start, so the selection is worked out anew and
        // the second item is dropped when the marquee shrinks.
        m_content->dragMarquee(QPointF(5, 5), QPointF(60, 50), 0);
        QCOMPARE(model().selection(), items({0}));
        QCOMPARE(m_content->lastMarquee(), QRectF(5, 5, 55, 45));
        m_content->endMarquee();
        QVERIFY(!m_content->marqueeShown());
        QCOMPARE(model().selection(), items({0}));
    }

    // Frames are taken as the drag starts: scrolling under it does not move what it hits.
    void theMarqueeHitsFramesFrozenAtItsStart()
    {
        m_content->dragMarquee(QPointF(5, 5), QPointF(60, 50), 0);
        // Scrolled up by one line, position 3 would lie where position 0 was, and position 0 would
        // end at y 3.5, above the marquee. Live frames would therefore select 3 here instead of 0.
        m_content->setGridFrame(QRectF(0, -97, 400, 600));
        m_content->dragMarquee(QPointF(5, 5), QPointF(60, 60), 0);
        QCOMPARE(model().selection(), items({0}));
    }

    void ctrlKeepsTheSelectionTheMarqueeStartedFrom()
    {
        model().setSelection(items({9}));
        model().view().setRenaming(item(9));
        m_content->dragMarquee(QPointF(5, 5), QPointF(60, 50), Qt::ControlModifier);
        QCOMPARE(model().selection(), items({0, 9}));
        QCOMPARE(model().view().renaming(), QUrl());
        // The marquee now touches no cell and 0 is dropped, while 9 stays: the kept selection is
        // the one from the start of the drag, not the one left by the previous step. It lasts
        // until endMarquee.
        m_content->dragMarquee(QPointF(5, 5), QPointF(6, 6), Qt::ControlModifier);
        QCOMPARE(model().selection(), items({9}));
        m_content->endMarquee();

        // Without Ctrl it starts from nothing.
        m_content->dragMarquee(QPointF(5, 5), QPointF(60, 50), 0);
        QCOMPARE(model().selection(), items({0}));
        m_content->endMarquee();
    }

    // A drag that starts on an item carries the item; it draws no marquee, now or later.
    void aDragFromAnItemDrawsNoMarquee()
    {
        model().setSelection(items({7}));
        // (40, 20) is inside the first cell. The whole drag is ruled out by its start point, and
        // the existing selection of 7 stays untouched.
        m_content->dragMarquee(QPointF(40, 20), QPointF(300, 300), 0);
        m_content->dragMarquee(QPointF(40, 20), QPointF(310, 310), 0);
        QVERIFY(!m_content->marqueeShown());
        QCOMPARE(model().selection(), items({7}));
        // The end call is needed even though no marquee was shown, as it closes the refused drag
        // before a new one begins.
        m_content->endMarquee();

        // The next drag starts afresh.
        m_content->dragMarquee(QPointF(5, 5), QPointF(60, 50), 0);
        QCOMPARE(model().selection(), items({0}));
    }

    void theMarqueeWorksOverListRows()
    {
        showIn(FilesViewState::ViewMode::list);
        // The drag starts in the header and ends at y 69.5, inside row 2, which runs from 64.5 to
        // 86.5. Partly crossed rows count.
        m_content->dragMarquee(QPointF(100, 5), QPointF(120, 20.5 + 22 * 2 + 5), 0);
        QCOMPARE(model().selection(), items({0, 1, 2}));
    }

    void appEntriesAreNotDragged()
    {
        QCOMPARE(m_content->dragUrl(2), item(2));
        model().goTo(AppPaths::applications());
        QTRY_VERIFY(!model().loading());
        // Without rows, the empty URL below would prove nothing about app entries.
        QVERIFY(model().visibleItemsModel()->rowCount() > 0);
        QCOMPARE(m_content->dragUrl(0), QUrl());
        // Position −1 is what itemAt gives for empty space, and it has nothing to drag either.
        QCOMPARE(m_content->dragUrl(-1), QUrl());
    }

    void theFolderMenuFollowsTheFolder_data()
    {
        QTest::addColumn<QUrl>("folder");
        QTest::addColumn<bool>("newFolder");
        QTest::addColumn<bool>("emptyTrashShown");
        QTest::newRow("a plain folder") << QUrl::fromLocalFile("/shown") << true << false;
        QTest::newRow("the Trash, empty") << AppPaths::trashFolder() << false << true;
        QTest::newRow("Applications") << AppPaths::applications() << false << false;
    }

    void theFolderMenuFollowsTheFolder()
    {
        QFETCH(QUrl, folder);
        QFETCH(bool, newFolder);
        QFETCH(bool, emptyTrashShown);
        model().goTo(folder);
        QTRY_VERIFY(!model().loading());
        const QList<MenuItem> menu = filesFolderMenu(model());
        // Applications and the Trash keep the New Folder entry but disable it, while Empty Trash…
        // is left out entirely outside the Trash.
        QCOMPARE(find(menu, "New Folder")->enabled, newFolder);
        const MenuItem *emptyTrash = find(menu, "Empty Trash…");
        QCOMPARE(emptyTrash != nullptr, emptyTrashShown);
        if (emptyTrash)
            QVERIFY(!emptyTrash->enabled);
        // In the empty Trash there is nothing to select, so the entry is disabled there.
        QCOMPARE(find(menu, "Select All")->enabled, model().visibleItemsModel()->rowCount() > 0);

        const MenuItem *view = find(menu, "View");
        QVERIFY(view);
        // The entries of View are taken by position: icons first, then list.
        QVERIFY(view->items.at(0).checked);
        view->items.at(1).action();
        QCOMPARE(model().view().viewMode(), FilesViewState::ViewMode::list);
        find(menu, "Get Info")->action();
        QVERIFY(model().view().info());
        // The info shown is about the current folder itself, whatever its items are.
        QCOMPARE(model().view().info()->url, model().current());
        QCOMPARE(model().view().info()->kind, QStringLiteral("Folder"));
    }

    // The menu is the folder's only on empty space.
    void noFolderMenuOverAnItem()
    {
        // The first point is on the first cell, the second in the padding.
        QCOMPARE(m_content->folderMenu(QPointF(40, 20)).count(), 0);
        QVERIFY(m_content->folderMenu(QPointF(5, 5)).count() > 0);
    }
};

ORVO_TEST_MAIN(FilesContentTest)
#include "tst_filescontent.moc"
