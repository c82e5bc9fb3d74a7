/*
 * Tests where desktop icons are placed, first as arithmetic on plain values and then with a
 * desktop folder over real files in a temporary directory. The layout tests pass names, stored
 * positions and a layer size and compare icon centres. The folder tests wait until the listing and
 * the directory watch are ready, change files or drop URLs, and wait again, because the results
 * arrive through the event loop. Places are stored in the user defaults under the file name, so
 * several tests build a second folder object on the same defaults to see what a new start would
 * read.
 */
#include "Model/Desktop/DesktopFolder.h"
#include "Model/Desktop/DesktopLayout.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FileOperations.h"
#include "Platform/UserDefaults.h"

#include "FilesModelServices.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Positions = QHash<QString, QPointF>;
using Centers = QList<QPointF>;

// The paths need not exist: the layout tests use a URL only as the key of the result and the name
// to find a stored position.
QList<DesktopLayout::Entry> entries(const QStringList &names)
{
    QList<DesktopLayout::Entry> list;
    for (const QString &name : names)
        list.append({QUrl::fromLocalFile(QStringLiteral("/d/") + name), name});
    return list;
}

QStringList numbered(const QString &prefix, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(prefix + QString::number(i));
    return names;
}

// Opening for writing also creates the file, which must not depend on a listing already running.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// A desktop over a folder of its own, beside a folder to bring files in from.
struct DesktopFolderFixture
{
    // Folders and files are made before the desktop object, so that its first listing can find
    // them.
    DesktopFolderFixture(const QStringList &onDesktop = {}, const QStringList &elsewhere = {})
    {
        QDir(dir.path()).mkpath(QStringLiteral("Desktop"));
        QDir(dir.path()).mkpath(QStringLiteral("Elsewhere"));
        for (const QString &name : onDesktop)
            touch(desktopPath(name));
        for (const QString &name : elsewhere)
            touch(elsewherePath(name));
        desktop = std::make_unique<DesktopFolder>(files, services.defaults, services.clock,
                                                  QUrl::fromLocalFile(dir.filePath(QStringLiteral("Desktop"))));
        // The function reads the fixture's field at the time of the call, so a test can press or
        // release a key by assigning to modifiers. It captures this, so the fixture must stay
        // where it was built.
        desktop->setModifiers([this] { return modifiers; });
        // This size and inset give 7 rows: (800 - 42.5 - 92) / 85 is 7.8, rounded down.
        desktop->setLayerSize(QSizeF(1000, 800));
        desktop->setBottomInset(92);
    }

    // An empty name gives the folder itself with a slash at the end; several tests use that to
    // reach the Desktop folder.
    QString desktopPath(const QString &name) const { return dir.filePath(QStringLiteral("Desktop/") + name); }
    QString elsewherePath(const QString &name) const { return dir.filePath(QStringLiteral("Elsewhere/") + name); }
    QUrl onDesktop(const QString &name) const { return QUrl::fromLocalFile(desktopPath(name)); }
    QUrl fromElsewhere(const QString &name) const { return QUrl::fromLocalFile(elsewherePath(name)); }

    // Listed, and watched: a change from now on is seen.
    bool listed(int count) const
    {
        // The count keeps a wait from ending on the list from before a change, which is also a
        // finished one.
        return !desktop->isListing() && desktop->items().size() == count && desktop->isWatching();
    }

    // How often the stored positions were written since the spy began.
    static int positionWrites(const QSignalSpy &spy)
    {
        // The first argument of the signal is the key. The comparison adds 1 for the positions key
        // and 0 for another, so writes of other settings are left out.
        int count = 0;
        for (const QList<QVariant> &args : spy)
            count += args.at(0).toString() == QLatin1String(DesktopFolder::positionsKey);
        return count;
    }

    // Keeps the order of the desktop's items, so comparing with a list checks the order as well.
    QStringList names() const
    {
        QStringList list;
        for (const FileItem &item : desktop->items())
            list.append(item.url.fileName());
        return list;
    }

    // Reads the raw record past the desktop object; with nothing stored it is an empty map.
    QVariantMap stored() const
    {
        return services.defaults.dictionaryValue(QString::fromLatin1(DesktopFolder::positionsKey)).value_or(QVariantMap());
    }

    // Members are destroyed from the last to the first: the desktop goes before the files model
    // and the services it was given, and the directory is removed at the end.
    QTemporaryDir dir;
    FilesModelServices services;
    FilesModel files{FilesModel::Lister{}, services};
    Qt::KeyboardModifiers modifiers;
    std::unique_ptr<DesktopFolder> desktop;
};

} // namespace

class DesktopFolderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected centres are in the order of the names, not in the order of the slots.
    void gridLayout_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<Positions>("positions");
        QTest::addColumn<Centers>("expected");

        const QSizeF screen(1000, 800);
        QTest::newRow("empty folder") << screen << QStringList() << Positions() << Centers();
        QTest::newRow("first column from the top, 55 from the right edge")
            << screen << QStringList{"a", "b", "c"} << Positions()
            << Centers{{945, 85}, {945, 170}, {945, 255}};
        // 42.5 + 92 + 2 × 85: two rows, then the next column 78 points to the left.
        QTest::newRow("next column when the rows are full")
            << QSizeF(1280, 304.5) << QStringList{"a", "b", "c"} << Positions()
            << Centers{{1225, 85}, {1225, 170}, {1147, 85}};
        // 100 - 42.5 - 92 is below zero, yet one row remains. Each icon then starts a new column,
        // 78 points further left: 945, 867, 789.
        QTest::newRow("too short for a row still gets one")
            << QSizeF(1000, 100) << QStringList{"a", "b", "c"} << Positions()
            << Centers{{945, 85}, {867, 85}, {789, 85}};
        // b holds the first slot, so a goes to the second at 170 and c to the third at 255.
        QTest::newRow("a placed icon on a slot pushes the grid on")
            << screen << QStringList{"a", "b", "c"} << Positions{{"b", {945, 85}}}
            << Centers{{945, 170}, {945, 85}, {945, 255}};
        // Slots in neighbouring columns are 78 points apart, the width of a cell. With b at 874,
        // 71 points from the slot at 945, the cells share a strip 7 points wide and a still gets
        // the slot.
        QTest::newRow("an overlap of 7 points leaves the slot free")
            << screen << QStringList{"a", "b"} << Positions{{"b", {945 - 78 + 7, 85}}}
            << Centers{{945, 85}, {874, 85}};
        // At 876 the strip is 9 points wide and a moves down to 170. Together with the row above,
        // this puts the tolerance between 7 and 9 points.
        QTest::newRow("an overlap of 9 points blocks the slot")
            << screen << QStringList{"a", "b"} << Positions{{"b", {945 - 78 + 9, 85}}}
            << Centers{{945, 170}, {876, 85}};
        // A stored position is neither moved onto the screen nor kept apart from others.
        QTest::newRow("placed icons stay where they are, even on each other")
            << screen << QStringList{"a", "b"} << Positions{{"a", {-20, 5000}}, {"b", {-20, 5000}}}
            << Centers{{-20, 5000}, {-20, 5000}};
        // Only names in the list block a slot; otherwise a deleted file would leave a hole in the
        // grid.
        QTest::newRow("a position of a name that is gone has no effect")
            << screen << QStringList{"a"} << Positions{{"gone", {945, 85}}} << Centers{{945, 85}};

        // Every slot up to 2001 taken by a placed icon: the grid stops looking at the cap and
        // puts the rest on the next slots, over the placed icons.
        const double rows = 1;
        // The low screen gives a single row, so slot n is column n, at x = 945 - 78n.
        const QSizeF wide(1000, 100);
        Positions full;
        QStringList names = numbered(QStringLiteral("p"), 2002);
        // Fills slots 0 to 2001, which leaves no free slot below the cap for the two icons added
        // later.
        for (int slot = 0; slot < 2002; ++slot)
            full.insert(names[slot], DesktopLayout::slotCenter(slot, int(rows), wide.width()));
        Centers placed;
        for (int slot = 0; slot < 2002; ++slot)
            placed.append(full.value(names[slot]));
        // g1 and g2 have no position and come last in the list. They are expected on slots 2000
        // and 2001 although p2000 and p2001 are there already.
        QTest::newRow("slot cap") << wide << (names + QStringList{"g1", "g2"}) << full
                                  << (placed + Centers{DesktopLayout::slotCenter(2000, 1, 1000),
                                                       DesktopLayout::slotCenter(2001, 1, 1000)});
    }

    void gridLayout()
    {
        QFETCH(QSizeF, size);
        QFETCH(QStringList, names);
        QFETCH(Positions, positions);
        QFETCH(Centers, expected);

        const QList<DesktopLayout::Entry> list = entries(names);
        const QHash<QUrl, QPointF> layout = DesktopLayout::layout(list, positions, size, 92);
        // The size is compared first because value() gives the point (0, 0) for a URL that is
        // absent.
        QCOMPARE(layout.size(), list.size());
        for (qsizetype i = 0; i < list.size(); ++i)
            QCOMPARE(layout.value(list[i].url), expected[i]);
    }

    void hitRectangle_data()
    {
        QTest::addColumn<QRectF>("band");
        QTest::addColumn<bool>("touches");
        // An icon centred at (100, 100): its cell runs from 61 to 139 and from 57.5 to 142.5.
        QTest::newRow("leftmost 9 points of the cell") << QRectF(55, 90, 15, 5) << false;
        // The band starts at 121.5, so the hit rectangle must end there or further left, at least
        // 17.5 points inside the cell's right edge at 139.
        QTest::newRow("rightmost 18 points of the cell") << QRectF(121.5, 90, 30, 5) << false;
        // The band ends at 63, which is 5.5 points below the top of the cell at 57.5.
        QTest::newRow("top 6 points of the cell") << QRectF(90, 50, 5, 13) << false;
        // The band begins at 136.5, exactly 6 points above the bottom of the cell at 142.5.
        QTest::newRow("bottom 6 points of the cell") << QRectF(90, 136.5, 5, 10) << false;
        QTest::newRow("the centre") << QRectF(99, 99, 2, 2) << true;
    }

    void hitRectangle()
    {
        QFETCH(QRectF, band);
        QFETCH(bool, touches);
        // QRectF::intersects wants a shared area. A band that only meets the edge of the hit
        // rectangle gives false, which lets these rows sit right on the border.
        QCOMPARE(DesktopLayout::hitRect({100, 100}).intersects(band), touches);
    }

    void dropOffsets_data()
    {
        // An invalid variant stands for a place that is not known.
        QTest::addColumn<QVariant>("last");
        // The anchor is the icon that lands on the drop point. Other icons keep their distance
        // from it when both last places are known.
        QTest::addColumn<QVariant>("anchorLast");
        QTest::addColumn<int>("index");
        QTest::addColumn<QPointF>("center");
        QTest::newRow("the dragged icon lands on the point")
            << QVariant(QPointF(945, 85)) << QVariant(QPointF(945, 85)) << 0 << QPointF(300, 400);
        // The icon was at (-78, 85) from the anchor, so it lands at (300 - 78, 400 + 85). The
        // index of 2 plays no part here.
        QTest::newRow("a group keeps its arrangement")
            << QVariant(QPointF(867, 170)) << QVariant(QPointF(945, 85)) << 2 << QPointF(222, 485);
        // Without a last place the index counts cells of 85 points downwards: 400 + 2 × 85 = 570.
        QTest::newRow("an unknown place goes down a column")
            << QVariant() << QVariant(QPointF(945, 85)) << 2 << QPointF(300, 570);
        // The icon's own last place is of no use without the anchor's, so the index decides again:
        // 400 + 85 = 485.
        QTest::newRow("an unknown anchor goes down a column")
            << QVariant(QPointF(867, 170)) << QVariant() << 1 << QPointF(300, 485);
    }

    void dropOffsets()
    {
        QFETCH(QVariant, last);
        QFETCH(QVariant, anchorLast);
        QFETCH(int, index);
        QFETCH(QPointF, center);
        // Turns the table's invalid variant into an empty optional, the form in which the layout
        // takes an unknown place.
        const auto known = [](const QVariant &v) {
            return v.isValid() ? std::optional(v.toPointF()) : std::nullopt;
        };
        QCOMPARE(DesktopLayout::movedCenter({300, 400}, known(last), known(anchorLast), index), center);
        // A stack moves 12 points right and 12 down per index: 2 × 12 added to (300, 400). This
        // does not depend on the table row.
        QCOMPARE(DesktopLayout::stackedCenter({300, 400}, 2), QPointF(324, 424));
    }

    // Only icons whose cell touches the layer are drawn, and only drawn icons are rows of the
    // layer's model: on a 1000 x 800 layer with a 92-point inset the grid shows 13 columns of 7.
    void onlyIconsOnTheLayerAreRows_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QSizeF>("layer");
        QTest::addColumn<int>("rows");
        QTest::newRow("all fit") << 40 << QSizeF(1000, 800) << 40;
        // The 13th column is centred at 945 - 12 × 78 = 9 and the next would be at -69, wholly off
        // the layer. 13 columns of 7 make 91.
        QTest::newRow("more than fit") << 300 << QSizeF(1000, 800) << 91;
        // The first column is now at 1945 and the 26th at -5, which still shows in part: 26 × 7 =
        // 182.
        QTest::newRow("a wider layer shows more") << 300 << QSizeF(2000, 800) << 182;
        QTest::newRow("no layer yet") << 40 << QSizeF() << 0;
    }

    void onlyIconsOnTheLayerAreRows()
    {
        QFETCH(int, count);
        QFETCH(QSizeF, layer);
        QFETCH(int, rows);
        DesktopFolderFixture f(numbered("f", count));
        // Replaces the fixture's size before the event loop has run, so the listing is shown on
        // the layer of this row.
        f.desktop->setLayerSize(layer);
        QTRY_VERIFY(f.listed(count));
        QCOMPARE(f.desktop->icons()->rowCount(), rows);
        // Icons off the layer have no row in the model but still have a place in the layout.
        QCOMPARE(f.desktop->lastLayout().size(), count);
    }

    void drawnIcons_data()
    {
        QTest::addColumn<QPointF>("center");
        QTest::addColumn<bool>("drawn");
        // On a 1000 x 800 layer; a cell is 78 x 85.
        QTest::newRow("inside") << QPointF(500, 400) << true;
        // Half a cell is 39 points wide, so this cell reaches from -77 to 1.
        QTest::newRow("one point in on the left") << QPointF(-38, 400) << true;
        // The cell ends at exactly 0. Sharing only an edge with the layer does not count as drawn.
        QTest::newRow("touching the left edge") << QPointF(-39, 400) << false;
        // Half a cell is 42.5 points high: the top edge is at 799, one point above the layer's
        // end. The next row puts it at 800.
        QTest::newRow("one point in at the bottom") << QPointF(500, 841.5) << true;
        QTest::newRow("below") << QPointF(500, 842.5) << false;
        QTest::newRow("right of the layer") << QPointF(1039, 400) << false;
    }

    void drawnIcons()
    {
        QFETCH(QPointF, center);
        QFETCH(bool, drawn);
        QCOMPARE(DesktopLayout::isDrawn(center, QSizeF(1000, 800)), drawn);
    }

    // Files removed by another program leave as removed rows: the icons that stay keep their
    // delegates instead of being made again.
    void removalsLeaveTheOtherRows()
    {
        DesktopFolderFixture f(numbered("f", 40));
        QTRY_VERIFY(f.listed(40));
        // The spies start after the first listing, so filling the model is not counted.
        QSignalSpy resets(f.desktop->icons(), &QAbstractItemModel::modelAboutToBeReset);
        QSignalSpy removed(f.desktop->icons(), &QAbstractItemModel::rowsRemoved);
        // Every second file goes, so the removed rows lie between rows that stay and cannot leave
        // as one block.
        for (int i = 0; i < 40; i += 2)
            QVERIFY(QFile::remove(f.desktopPath("f" + QString::number(i))));
        QTRY_VERIFY(f.listed(20));
        QCOMPARE(f.desktop->icons()->rowCount(), 20);
        // The number of signals is left open, since the watch may report the deletions in one go
        // or in several.
        QVERIFY(!removed.isEmpty());
        QCOMPARE(resets.count(), 0);
    }

    void reloadsAndPrunesTheSelection()
    {
        DesktopFolderFixture f({"a.txt", "b.txt"});
        QTRY_VERIFY(f.listed(2));
        QCOMPARE(f.names(), (QStringList{"a.txt", "b.txt"}));
        QCOMPARE(f.desktop->lastLayout().value(f.onDesktop("a.txt")), QPointF(945, 85));

        // Both files are selected, so the check below shows two things: the deleted one leaves the
        // selection and the new c.txt does not join it.
        f.desktop->setSelection({f.onDesktop("a.txt"), f.onDesktop("b.txt")});
        QVERIFY(QFile::remove(f.desktopPath("a.txt")));
        touch(f.desktopPath("c.txt"));
        // The watch sees both changes; nothing on the desktop asked for them.
        QTRY_COMPARE(f.names(), (QStringList{"b.txt", "c.txt"}));
        // Compared without waiting: the selection must already be pruned when the new list
        // appears.
        QCOMPARE(f.desktop->selection(), QSet<QUrl>{f.onDesktop("b.txt")});
    }

    void aLostFolderIsWatchedAgain_data()
    {
        QTest::addColumn<bool>("renamed");
        QTest::newRow("renamed away") << true;
        QTest::newRow("deleted") << false;
    }

    void aLostFolderIsWatchedAgain()
    {
        QFETCH(bool, renamed);
        DesktopFolderFixture f({"a.txt"});
        QTRY_VERIFY(f.listed(1));
        QDir root(f.dir.path());
        // A renamed folder lives on under its other name, where a watch on the directory itself
        // could continue; a deleted one is gone. Watching has to stop in both cases.
        if (renamed)
            QVERIFY(root.rename(QStringLiteral("Desktop"), QStringLiteral("Old Desktop")));
        else
            QVERIFY(QDir(f.desktopPath(QString())).removeRecursively());
        // The loss must be noticed before the folder is made again, or the wait for isWatching()
        // below could be met by the old watch.
        QTRY_VERIFY(!f.desktop->isListing() && !f.desktop->isWatching());
        QVERIFY(root.mkdir(QStringLiteral("Desktop")));
        QTRY_VERIFY(f.desktop->isWatching());
        touch(f.desktopPath("new.txt"));
        // Only a watch on the new folder sees this.
        QTRY_COMPARE(f.names(), QStringList{"new.txt"});
    }

    void positionsSurviveARelaunch()
    {
        {
            DesktopFolderFixture f({"a.txt"});
            QTRY_VERIFY(f.listed(1));
            // The position is written at once, as a list of x and y, so the next line reads it
            // back without a wait.
            f.desktop->setPosition({300, 400}, QStringLiteral("a.txt"));
            QCOMPARE(f.stored().value("a.txt").toList(), (QVariantList{300.0, 400.0}));
            // Written straight to the defaults, past the desktop object. Only an object built
            // afterwards is asked for the result.
            f.services.defaults.set(QString::fromLatin1(DesktopFolder::positionsKey),
                                    QVariantMap{{"a.txt", QVariantList{1.0, 2.0}}, {"bad", QVariantList{1.0}}});
            DesktopFolder again(f.files, f.services.defaults, f.services.clock, f.onDesktop(QString()));
            // An entry with one number instead of two is dropped by itself and a.txt keeps its
            // place.
            QCOMPARE(again.positions(), (Positions{{"a.txt", {1, 2}}}));
            // One value that is no list of numbers spoils the whole record.
            f.services.defaults.set(QString::fromLatin1(DesktopFolder::positionsKey),
                                    QVariantMap{{"a.txt", QVariantList{1.0, 2.0}}, {"b", QStringLiteral("x")}});
            DesktopFolder damaged(f.files, f.services.defaults, f.services.clock, f.onDesktop(QString()));
            QVERIFY(damaged.positions().isEmpty());
        }
    }

    void hostileNamesKeepTheirPlaces()
    {
        // The names hold a line break, start with a dash, or are 251 + 4 = 255 characters long,
        // the usual limit for one file name.
        DesktopFolderFixture f({QStringLiteral("line\nbreak.txt"), QStringLiteral("-rf"), QString(251, QLatin1Char('n')) + ".txt"});
        // A name that is not UTF-8, made with the raw bytes.
        const QByteArray raw = QFile::encodeName(f.desktopPath(QString())) + "bad\xff\xfe.txt";
        // open() takes the bytes as they are, whereas a QFile name would go through an encoding
        // first. The bytes ff and fe never occur in UTF-8.
        const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
        // The test has not waited for the first listing, so this makes sure that the raw file is
        // included.
        f.desktop->reload();
        QTRY_VERIFY(f.listed(4));

        QPointF at(200, 200);
        // The places follow the item order: x is 200, 300, 400 and 500. The loop over the second
        // folder object relies on the same order.
        for (const FileItem &item : f.desktop->items()) {
            QVERIFY(f.desktop->drop({item.url}, at));
            at += QPointF(100, 0);
        }
        DesktopFolder again(f.files, f.services.defaults, f.services.clock, f.onDesktop(QString()));
        // The new object starts without the fixture's settings and needs a layer size of its own
        // before its layout is read.
        again.setLayerSize(QSizeF(1000, 800));
        QTRY_VERIFY(!again.isListing() && again.items().size() == 4);
        at = QPointF(200, 200);
        for (const FileItem &item : again.items()) {
            QCOMPARE(again.lastLayout().value(item.url), at);
            at += QPointF(100, 0);
        }
        // Qt's own removal of the temporary folder can't name it.
        QCOMPARE(::unlink(raw.constData()), 0);
    }

    void droppingASelectedIconMovesTheGroup()
    {
        DesktopFolderFixture f({"a.txt", "b.txt", "c.txt"});
        QTRY_VERIFY(f.listed(3));
        f.modifiers = Qt::AltModifier; // moving icons never copies
        f.desktop->setSelection({f.onDesktop("a.txt"), f.onDesktop("b.txt"), f.onDesktop("c.txt")});
        QSignalSpy writes(&f.services.defaults, &UserDefaults::changed);

        // Only b.txt is in the drop, but it is selected and so takes the selection with it. In the
        // grid a.txt was 85 points above it and c.txt 85 below, which gives 315 and 485 around
        // 400.
        QVERIFY(f.desktop->drop({f.onDesktop("b.txt")}, {300, 400}));
        const Positions positions = f.desktop->positions();
        QCOMPARE(positions.value("b.txt"), QPointF(300, 400));
        QCOMPARE(positions.value("a.txt"), QPointF(300, 315));
        QCOMPARE(positions.value("c.txt"), QPointF(300, 485));
        // Three icons moved, but the record is written once.
        QCOMPARE(DesktopFolderFixture::positionWrites(writes), 1);
        QTRY_VERIFY(f.listed(3));
        // With Alt held, a drop treated as a copy would show up here as extra names.
        QCOMPARE(f.names(), (QStringList{"a.txt", "b.txt", "c.txt"}));
    }

    void filesBroughtInLandAsAStack_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("held");
        QTest::newRow("moved") << Qt::KeyboardModifiers();
        QTest::newRow("copied with Alt") << Qt::KeyboardModifiers(Qt::AltModifier);
    }

    void filesBroughtInLandAsAStack()
    {
        QFETCH(Qt::KeyboardModifiers, held);
        // x.txt's name is taken on the desktop: it arrives as "x 2.txt", and only that name gets
        // the drop's place, so the icon already called x.txt stays where it was.
        DesktopFolderFixture f({"x.txt"}, {"x.txt", "y.txt", "z.txt"});
        // Only x.txt is on the desktop so far; the three arrivals bring the count to 4 below.
        QTRY_VERIFY(f.listed(1));
        f.modifiers = held;
        QSignalSpy writes(&f.services.defaults, &UserDefaults::changed);

        QVERIFY(f.desktop->drop({f.fromElsewhere("x.txt"), f.fromElsewhere("y.txt"), f.fromElsewhere("z.txt")},
                                {300, 400}));
        // Alt let go right after the drop changes nothing.
        f.modifiers = {};
        QTRY_VERIFY(f.listed(4));
        // The places are stored once the real names are known, and for all three files in a single
        // write.
        QTRY_COMPARE(DesktopFolderFixture::positionWrites(writes), 1);
        const Positions positions = f.desktop->positions();
        // The first file lands on the drop point and each further one 12 points right and down.
        QCOMPARE(positions.value("x 2.txt"), QPointF(300, 400));
        QCOMPARE(positions.value("y.txt"), QPointF(312, 412));
        QCOMPARE(positions.value("z.txt"), QPointF(324, 424));
        QVERIFY(!positions.contains("x.txt"));
        // The source stays only if it was copied, which shows that the keys held at the drop
        // decided.
        QCOMPARE(QFile::exists(f.elsewherePath("y.txt")), held.testFlag(Qt::AltModifier));
    }

    void refusedDrops()
    {
        DesktopFolderFixture f({"a.txt"});
        QTRY_VERIFY(f.listed(1));
        QVERIFY(!f.desktop->drop({QUrl(QStringLiteral("https://example.com/"))}, {10, 10}));
        // The folder that holds the desktop can't go into it.
        const QUrl parent = QUrl::fromLocalFile(f.dir.path());
        QVERIFY(!f.desktop->drop({parent}, {10, 10}));
        // A refused drop must not leave a place behind either.
        QVERIFY(f.desktop->positions().isEmpty());
        // With an icon of the desktop in the same drop, the icon still moves.
        QVERIFY(f.desktop->drop({f.onDesktop("a.txt"), parent}, {10, 10}));
        QCOMPARE(f.desktop->positions().value("a.txt"), QPointF(10, 10));
    }

    void renameKeepsThePlaceOfWhatWasRenamed()
    {
        DesktopFolderFixture f({"a.txt", "taken.txt"});
        QTRY_VERIFY(f.listed(2));
        f.desktop->setPosition({300, 400}, QStringLiteral("a.txt"));
        f.desktop->startRename(f.onDesktop("a.txt"));
        // Starting a rename also selects the icon.
        QCOMPARE(f.desktop->selection(), QSet<QUrl>{f.onDesktop("a.txt")});

        // Blanks and tabs around the new name are cut off, so the file becomes b.txt.
        f.desktop->commitRename(f.onDesktop("a.txt"), QStringLiteral("  b.txt\t"));
        // The edit state ends at once, while the rename itself is still waited for below.
        QVERIFY(f.desktop->renaming().isEmpty());
        QTRY_COMPARE(f.names(), (QStringList{"b.txt", "taken.txt"}));
        QTRY_COMPARE(f.desktop->positions().value("b.txt"), QPointF(300, 400));
        // The entry under the old name stays. It takes no slot as long as no file has that name.
        QCOMPARE(f.desktop->positions().value("a.txt"), QPointF(300, 400));

        // A rename that fails stores nothing under the name it asked for.
        f.desktop->commitRename(f.onDesktop("b.txt"), QStringLiteral("taken.txt"));
        // A failed rename changes no name to wait for, so the test waits until no operation is
        // pending before it looks for a stored place.
        QTRY_VERIFY(!f.files.operations().operationsPending());
        QVERIFY(!f.desktop->positions().contains("taken.txt"));
    }

    void clicksSelect()
    {
        DesktopFolderFixture f({"a.txt", "b.txt"});
        QTRY_VERIFY(f.listed(2));
        const QUrl a = f.onDesktop("a.txt");
        const QUrl b = f.onDesktop("b.txt");
        // With false a click replaces the selection; with true it toggles the one icon, so b is
        // added and the second click on a takes a out.
        f.desktop->click(a, false);
        f.desktop->click(b, true);
        QCOMPARE(f.desktop->selection(), (QSet<QUrl>{a, b}));
        f.desktop->click(a, true);
        QCOMPARE(f.desktop->selection(), QSet<QUrl>{b});
        f.desktop->startRename(b);
        // A plain click on another icon also ends the rename of b.
        f.desktop->click(a, false);
        QCOMPARE(f.desktop->selection(), QSet<QUrl>{a});
        QVERIFY(f.desktop->renaming().isEmpty());
        QCOMPARE(f.desktop->dragged(a), QList<QUrl>{a});
    }
};

ORVO_TEST_MAIN(DesktopFolderTest)
#include "tst_desktopfolder.moc"
