/*
 * Checks the rows of the Files sidebar and the menus that belong to them. The row tests build a
 * list from hidden place paths and tags with the static rows function, then flatten it to strings
 * or read ids, dots and flags from it. The menu tests need live state: they set hidden places and
 * tags on a model over fixture services, ask filesSidebarMenu for a row's entries, and compare
 * their outline or run their actions. Successive menus in rowMenusAct share one model, tag store
 * and confirm center, so its steps depend on the ones before them.
 */
#include "Apps/Files/FilesSidebar.h"
#include "Apps/Files/FilesSidebarMenu.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Files/FilePlaces.h"
#include "Model/Tags/TagStore.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/AppPaths.h"

#include "Core/Localization/Localization.h"

#include "FilesFixtures.h"
#include "OptionalMetaTypes.h"
#include "TestMain.h"
#include "TemporaryLanguage.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

QString path(const QUrl &url)
{
    return url.toLocalFile();
}

// The address of a tag's view is the tags root plus the tag's name as the last path component.
// Rows, shown folders and menus all name a tag by this URL here.
QUrl tagView(const QString &name)
{
    return QUrl::fromLocalFile(path(AppPaths::tagsRoot()) + QLatin1Char('/') + name);
}

// "Header|Title" for a row with a header, "Title" otherwise.
QStringList outline(const QList<SidebarItem> &rows)
{
    QStringList lines;
    // The header is part of the line, so a header on the wrong row fails the comparison even when
    // the titles are right.
    for (const SidebarItem &row : rows)
        lines << (row.header.isEmpty() ? row.title : row.header + QLatin1Char('|') + row.title);
    return lines;
}

// Each row of a menu: its title, "✓ " before a checked one, "(off)" after a disabled one, "-" for
// a separator.
QStringList outline(const QList<MenuItem> &menu)
{
    QStringList lines;
    for (const MenuItem &item : menu) {
        // Separators are told by their kind, so their title and flags never reach the outline. For
        // the rest, a checked Red becomes "✓ Red" and a disabled Empty Trash… becomes "Empty
        // Trash… (off)".
        if (item.kind == MenuItem::Kind::separator)
            lines << QStringLiteral("-");
        else
            lines << (item.checked ? QStringLiteral("✓ ") : QString()) + item.title + (item.enabled ? QString() : QStringLiteral(" (off)"));
    }
    return lines;
}

// Runs the first entry that has this title and an action. Only the top level is searched, and the
// enabled flag is not looked at, so a disabled entry with an action would run too. Callers pass a
// menu built in the same expression; it lives until this call returns, so the entry still exists
// while its action runs.
void choose(const QList<MenuItem> &menu, const QString &title)
{
    for (const MenuItem &item : menu) {
        if (item.title == title && item.action) {
            item.action();
            return;
        }
    }
    // QFAIL returns from this helper only: the test is marked as failed, but the caller still goes
    // on to its next line.
    QFAIL(qPrintable(QStringLiteral("no row ") + title));
}

// Hidden places are given as local path strings, not URLs, so the set holds the result of path().
// It is built on the first call and kept, so later calls return the same paths.
const QSet<QString> &favoritePaths()
{
    static const QSet<QString> paths = {
        path(AppPaths::applications()), path(AppPaths::desktop()), path(AppPaths::documents()),
        path(AppPaths::downloads()), path(AppPaths::music()), path(AppPaths::pictures()),
    };
    return paths;
}

} // namespace

// Lets test tables carry lists of SidebarTag, since addColumn and QFETCH pass values through the
// meta-type system. The macro has to stand at global scope, outside the unnamed namespace, and
// before the class that uses the type.
Q_DECLARE_METATYPE(QList<SidebarTag>)

class FilesSidebarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsFollowHiddenPlacesAndTags_data()
    {
        QTest::addColumn<QSet<QString>>("hidden");
        QTest::addColumn<QList<SidebarTag>>("tags");
        QTest::addColumn<QStringList>("expected");

        // The host disk's title comes from the lookup and not from a literal, so the expected rows
        // hold whatever that disk is called.
        const QString mac = FilePlaces::displayName(AppPaths::macDisk());
        // Sections come in the order Favorites, Locations, Tags, and the first row of a section
        // carries its header.
        QTest::newRow("everything shown")
            << QSet<QString>() << QList<SidebarTag>{{QStringLiteral("Work"), QStringLiteral("Red")}}
            << QStringList{"Favorites|Applications", "Desktop", "Documents", "Downloads", "Music", "Pictures",
                           "Locations|OrvoOS HD", mac, "Trash", "Tags|Work"};
        QTest::newRow("every favourite hidden: locations head the list")
            << favoritePaths() << QList<SidebarTag>()
            << QStringList{"Locations|OrvoOS HD", mac, "Trash"};
        // Applications and the private disk are the usual header rows. With both hidden, Favorites
        // moves to Desktop and Locations to the host disk: a header belongs to the first row left,
        // not to a fixed place.
        QTest::newRow("first row of a section hidden: the next one carries the header")
            << QSet<QString>{path(AppPaths::applications()), path(AppPaths::sandboxRoot())}
            << QList<SidebarTag>()
            << QStringList{"Favorites|Desktop", "Documents", "Downloads", "Music", "Pictures", "Locations|" + mac, "Trash"};
        // A header exists only as part of a row, so a section without rows leaves nothing behind.
        QTest::newRow("everything hidden, no tags: no rows at all")
            << (favoritePaths() + QSet<QString>{path(AppPaths::sandboxRoot()), path(AppPaths::macDisk()),
                                                path(AppPaths::trashFolder())})
            << QList<SidebarTag>() << QStringList();
    }

    void rowsFollowHiddenPlacesAndTags()
    {
        QFETCH(QSet<QString>, hidden);
        QFETCH(QList<SidebarTag>, tags);
        QFETCH(QStringList, expected);
        QCOMPARE(outline(FilesSidebar::rows(hidden, tags)), expected);
    }

    void tagRowsAlwaysCarryADot()
    {
        // One tag with a known colour, one with a colour text that is not known, and one with no
        // colour.
        const QList<SidebarItem> rows = FilesSidebar::rows(
            favoritePaths(), {{QStringLiteral("Home"), QStringLiteral("Gray")},
                              {QStringLiteral("Odd"), QStringLiteral("Teal")},
                              {QStringLiteral("Plain"), std::nullopt}});
        // Tags form the last section, so the last three rows are the tags in the order given
        // above.
        const QList<SidebarItem> tagRows = rows.mid(rows.size() - 3);
        QCOMPARE(tagRows[0].id.toUrl(), tagView(QStringLiteral("Home")));
        QCOMPARE(tagRows[0].symbol, QStringLiteral("tag"));
        // Having a dot comes first, because the alpha checks below dereference the optional.
        for (const SidebarItem &row : tagRows)
            QVERIFY2(row.dot.has_value(), qPrintable(row.title));
        // Only Gray gives an opaque dot. An unknown or absent colour still gives a dot, but one
        // with alpha 0, so "no colour" on a tag row means an invisible dot and not an empty
        // optional.
        QCOMPARE(tagRows[0].dot->alpha(), 255);
        QCOMPARE(tagRows[1].dot->alpha(), 0);
        QCOMPARE(tagRows[2].dot->alpha(), 0);
        // The favourites are hidden, so the first row is a location, and a place row has no dot at
        // all.
        QVERIFY(!rows.first().dot.has_value());
    }

    // A tag counts as a default one only when its name equals its colour and that colour is known.
    // Red coloured Red follows the language; Red coloured Blue does not, and neither does Teal
    // coloured Teal, where the two match but the colour is unknown.
    void onlyDefaultTagNamesFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<QString>>("color");
        QTest::addColumn<bool>("verbatim");
        QTest::newRow("default") << QStringLiteral("Red") << std::optional<QString>(QStringLiteral("Red")) << false;
        QTest::newRow("user name, colour") << QStringLiteral("Work") << std::optional<QString>(QStringLiteral("Red")) << true;
        QTest::newRow("colour name, other colour") << QStringLiteral("Red") << std::optional<QString>(QStringLiteral("Blue")) << true;
        QTest::newRow("colour name, no colour") << QStringLiteral("Green") << std::optional<QString>() << true;
        QTest::newRow("unknown colour text") << QStringLiteral("Teal") << std::optional<QString>(QStringLiteral("Teal")) << true;
    }

    void onlyDefaultTagNamesFollowTheLanguage()
    {
        QFETCH(QString, name);
        QFETCH(std::optional<QString>, color);
        QFETCH(bool, verbatim);
        // With a single tag, the last row is the tag's row.
        const QList<SidebarItem> rows = FilesSidebar::rows({}, {{name, color}});
        QCOMPARE(rows.last().id.toUrl(), tagView(name));
        // The title is the plain name in each case, even for a default tag. Only the verbatim flag
        // tells them apart.
        QCOMPARE(rows.last().title, name);
        QCOMPARE(rows.last().verbatim, verbatim);
    }

    void selectionIsTheRowOfTheFolderShownOrNone_data()
    {
        QTest::addColumn<QUrl>("folder");
        QTest::addColumn<QUrl>("expected");

        // A row is selected only for exactly its own folder. Letters inside Documents does not
        // select Documents but gives the placeholder.
        QTest::newRow("Documents") << AppPaths::documents() << AppPaths::documents();
        QTest::newRow("a sub-folder of Documents") << FilePlaces::standardized(
            QUrl::fromLocalFile(path(AppPaths::documents()) + "/Letters")) << FilesSidebar::placeholder();
        QTest::newRow("the private disk") << AppPaths::sandboxRoot() << AppPaths::sandboxRoot();
        QTest::newRow("the host disk") << AppPaths::macDisk() << AppPaths::macDisk();
        QTest::newRow("a tag view") << tagView(QStringLiteral("Work")) << tagView(QStringLiteral("Work"));
    }

    void selectionIsTheRowOfTheFolderShownOrNone()
    {
        QFETCH(QUrl, folder);
        QFETCH(QUrl, expected);
        // The list includes the Work tag, as the tag view case needs a row to match.
        const QList<SidebarItem> rows = FilesSidebar::rows({}, {{QStringLiteral("Work"), std::nullopt}});
        QCOMPARE(FilesSidebar::selectionFor(rows, folder), expected);
    }

    // The answer for a folder without a row is a real file URL, /dev/null, and not an empty one.
    // Code that compares selections must test against placeholder() and not for emptiness.
    void hiddenRowOfTheShownFolderLeavesNothingSelected()
    {
        const QList<SidebarItem> rows = FilesSidebar::rows({path(AppPaths::documents())}, {});
        QCOMPARE(FilesSidebar::selectionFor(rows, AppPaths::documents()), FilesSidebar::placeholder());
        QCOMPARE(FilesSidebar::placeholder().toLocalFile(), QStringLiteral("/dev/null"));
    }

    void onlyRealFoldersTakeDrops_data()
    {
        QTest::addColumn<QVariant>("id");
        QTest::addColumn<QUrl>("expected");

        // An empty URL means the row refuses the drop. Applications and tag rows have addresses of
        // their own and are still refused, so having a URL is not enough to be a target.
        QTest::newRow("Documents") << QVariant(AppPaths::documents()) << AppPaths::documents();
        QTest::newRow("Trash") << QVariant(AppPaths::trashFolder()) << AppPaths::trashFolder();
        QTest::newRow("host disk") << QVariant(AppPaths::macDisk()) << AppPaths::macDisk();
        QTest::newRow("Applications") << QVariant(AppPaths::applications()) << QUrl();
        QTest::newRow("tag row") << QVariant(tagView(QStringLiteral("Work"))) << QUrl();
        // The id arrives as a QVariant, so one that holds no URL has to be refused as well and not
        // converted into some path.
        QTest::newRow("not a URL") << QVariant(42) << QUrl();
    }

    void onlyRealFoldersTakeDrops()
    {
        QFETCH(QVariant, id);
        QFETCH(QUrl, expected);
        // A default-constructed sidebar is enough here: the answer rests on the id, with no model
        // set.
        QCOMPARE(FilesSidebar().dropFolder(id), expected);
    }

    void rowMenusFollowThePlaceOrTag_data()
    {
        QTest::addColumn<QUrl>("row");
        QTest::addColumn<QSet<QString>>("hidden");
        QTest::addColumn<QStringList>("expected");
        // Removing a row and Get Info are offered for each place, while Show in Enclosing Folder
        // drops out for the private disk and for Applications.
        QTest::newRow("a folder") << AppPaths::documents() << QSet<QString>()
            << QStringList{"Open", "Show in Enclosing Folder", "-", "Remove from Sidebar", "-", "Get Info"};
        QTest::newRow("the private disk has no enclosing folder") << AppPaths::sandboxRoot() << QSet<QString>()
            << QStringList{"Open", "-", "Remove from Sidebar", "-", "Get Info"};
        QTest::newRow("Applications neither") << AppPaths::applications() << QSet<QString>()
            << QStringList{"Open", "-", "Remove from Sidebar", "-", "Get Info"};
        QTest::newRow("an empty Trash") << AppPaths::trashFolder() << QSet<QString>()
            << QStringList{"Open", "Show in Enclosing Folder", "-", "Remove from Sidebar", "-", "Get Info",
                           "Empty Trash… (off)"};
        // The hidden place is Music while the menu is that of Documents: Show All depends on
        // whether anything is hidden, not on the row clicked.
        QTest::newRow("anything hidden adds Show All") << AppPaths::documents() << QSet<QString>{path(AppPaths::music())}
            << QStringList{"Open", "Show in Enclosing Folder", "-", "Remove from Sidebar", "-", "Get Info", "-",
                           "Show All Sidebar Items"};
        QTest::newRow("a red tag") << tagView(QStringLiteral("Work")) << QSet<QString>()
            << QStringList{"Open", "-", "Remove from Sidebar", "Delete Tag “Work”…", "-", "Rename “Work”", "-",
                           "No Colour", "✓ Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Grey"};
        // Odd is stored with the colour Pink, which is not among the entries. No Colour is checked
        // then, so the menu still shows one checked colour.
        QTest::newRow("a tag of an unknown colour has none") << tagView(QStringLiteral("Odd")) << QSet<QString>()
            << QStringList{"Open", "-", "Remove from Sidebar", "Delete Tag “Odd”…", "-", "Rename “Odd”", "-",
                           "✓ No Colour", "Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Grey"};
        QTest::newRow("no address, no menu") << QUrl() << QSet<QString>() << QStringList();
    }

    void rowMenusFollowThePlaceOrTag()
    {
        QFETCH(QUrl, row);
        QFETCH(QSet<QString>, hidden);
        FilesFixtures::Services services;
        FilesModel model(FilesModel::Lister{}, services);
        model.view().setHiddenPlaces(hidden);
        TagStore &tags = services.tags;
        // Both tags exist for each data row; the row's URL picks the one its menu is about.
        tags.setTags({{QStringLiteral("Work"), QStringLiteral("Red")}, {QStringLiteral("Odd"), QStringLiteral("Pink")}});
        // QTEST compares with the "expected" column by itself, which is why that column is not
        // fetched above.
        QTEST(outline(filesSidebarMenu(model, tags, services.confirm, row)), "expected");
    }

    // A tag's name is the user's: a title holding it is made from its looked-up template and then
    // shown as it is, never looked up itself.
    void tagTitlesLookUpOnlyTheirTemplates()
    {
        // The third entry is a trap. Its key is the finished German title of the delete row, so a
        // title looked up a second time would come out as "looked up twice" and fail the
        // comparison.
        const TemporaryLanguage language("\"Delete Tag “%@”…\" = \"Tag „%@“ löschen …\";\n\"Rename “%@”\" = \"„%@“ umbenennen\";\n"
                                         "\"Tag „Work“ löschen …\" = \"looked up twice\";\n");
        QVERIFY(language.isValid());

        FilesFixtures::Services services;
        FilesModel model(FilesModel::Lister{}, services);
        services.tags.setTags({{QStringLiteral("Work"), QStringLiteral("Red")}});
        // As a menu row draws its title.
        QStringList drawn;
        for (const MenuItem &item : filesSidebarMenu(model, services.tags, services.confirm, tagView(QStringLiteral("Work")))) {
            // Both translated titles keep the name Work, so this filter finds the two rows in
            // either language. An entry marked plainTitle is taken as it stands; any other goes
            // through the lookup once more.
            if (item.title.contains(QStringLiteral("Work")))
                drawn << (item.plainTitle ? item.title : L(item.title));
        }
        QCOMPARE(drawn, (QStringList{"Tag „Work“ löschen …", "„Work“ umbenennen"}));
    }

    void rowMenusAct()
    {
        FilesFixtures::Services services;
        FilesModel model(FilesModel::Lister{}, services);
        TagStore &tags = services.tags;
        ConfirmCenter &confirm = services.confirm;
        tags.setTags({{QStringLiteral("Work"), QStringLiteral("Red")}});

        // The enclosing folder of the Trash is the private disk: the model goes there and selects
        // the Trash in it.
        choose(filesSidebarMenu(model, tags, confirm, AppPaths::trashFolder()), QStringLiteral("Show in Enclosing Folder"));
        QCOMPARE(model.current(), AppPaths::sandboxRoot());
        QCOMPARE(model.selection(), QSet<QUrl>{AppPaths::trashFolder()});

        // Hiding the shown folder's row leaves the folder shown.
        choose(filesSidebarMenu(model, tags, confirm, AppPaths::sandboxRoot()), QStringLiteral("Remove from Sidebar"));
        QCOMPARE(model.view().hiddenPlaces(), QSet<QString>{path(AppPaths::sandboxRoot())});
        QCOMPARE(model.current(), AppPaths::sandboxRoot());

        // Start from the tag's own view, so that hiding the tag concerns the folder being shown.
        // Unlike a place, whose folder stays shown, a hidden tag sends the model home.
        model.goTo(tagView(QStringLiteral("Work")), true);
        choose(filesSidebarMenu(model, tags, confirm, tagView(QStringLiteral("Work"))), QStringLiteral("Remove from Sidebar"));
        QVERIFY(tags.tag(QStringLiteral("Work"))->hidden);
        QCOMPARE(model.current(), AppPaths::home());

        // By now both the private disk and the tag Work are hidden, so a single Show All has to
        // bring back places and tags alike.
        choose(filesSidebarMenu(model, tags, confirm, AppPaths::documents()), QStringLiteral("Show All Sidebar Items"));
        QVERIFY(model.view().hiddenPlaces().isEmpty());
        QVERIFY(!tags.tag(QStringLiteral("Work"))->hidden);

        choose(filesSidebarMenu(model, tags, confirm, tagView(QStringLiteral("Work"))), QStringLiteral("Blue"));
        QCOMPARE(tags.tag(QStringLiteral("Work"))->color, std::optional(QStringLiteral("Blue")));

        // Deleting asks first; only the answer deletes.
        model.goTo(tagView(QStringLiteral("Work")), true);
        choose(filesSidebarMenu(model, tags, confirm, tagView(QStringLiteral("Work"))), QStringLiteral("Delete Tag “Work”…"));
        QVERIFY(tags.tag(QStringLiteral("Work")));
        // Take a copy, because the center's request is cleared before the action runs. The action
        // must therefore work without the pending request, and the tag must still exist up to that
        // call.
        const std::optional<ConfirmRequest> request = confirm.request();
        QVERIFY(request && request->action);
        QCOMPARE(request->title, QStringLiteral("Delete the tag “Work”?"));
        confirm.setRequest(std::nullopt);
        request->action();
        QVERIFY(!tags.tag(QStringLiteral("Work")));
        // Deleting the tag whose view is shown also leads home, as hiding it did.
        QCOMPARE(model.current(), AppPaths::home());
    }
};

// The class has Q_OBJECT inside a .cpp, so the moc output is included below, after the complete
// class.
ORVO_TEST_MAIN(FilesSidebarTest)
#include "tst_filesapp_sidebar.moc"
