#include "Apps/Files/FilesSidebar.h"
#include "Model/Files/FilesModel.h"

#include "TestMain.h"

namespace {

QString path(const QUrl &url)
{
    return url.toLocalFile();
}

QUrl tagView(const QString &name)
{
    return QUrl::fromLocalFile(path(FilesModel::tagsRoot()) + QLatin1Char('/') + name);
}

// "Header|Title" for a row with a header, "Title" otherwise.
QStringList outline(const QList<SidebarItem> &rows)
{
    QStringList lines;
    for (const SidebarItem &row : rows)
        lines << (row.header.isEmpty() ? row.title : row.header + QLatin1Char('|') + row.title);
    return lines;
}

const QSet<QString> &favoritePaths()
{
    static const QSet<QString> paths = {
        path(FilesModel::applications()), path(FilesModel::desktop()), path(FilesModel::documents()),
        path(FilesModel::downloads()), path(FilesModel::music()), path(FilesModel::pictures()),
    };
    return paths;
}

} // namespace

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

        const QString mac = FilesModel::displayName(FilesModel::macDisk());
        QTest::newRow("everything shown")
            << QSet<QString>() << QList<SidebarTag>{{QStringLiteral("Work"), QStringLiteral("Red")}}
            << QStringList{"Favorites|Applications", "Desktop", "Documents", "Downloads", "Music", "Pictures",
                           "Locations|OrvoOS HD", mac, "Trash", "Tags|Work"};
        QTest::newRow("every favourite hidden: locations head the list")
            << favoritePaths() << QList<SidebarTag>()
            << QStringList{"Locations|OrvoOS HD", mac, "Trash"};
        QTest::newRow("first row of a section hidden: the next one carries the header")
            << QSet<QString>{path(FilesModel::applications()), path(FilesModel::sandboxRoot())}
            << QList<SidebarTag>()
            << QStringList{"Favorites|Desktop", "Documents", "Downloads", "Music", "Pictures", "Locations|" + mac, "Trash"};
        QTest::newRow("everything hidden, no tags: no rows at all")
            << (favoritePaths() + QSet<QString>{path(FilesModel::sandboxRoot()), path(FilesModel::macDisk()),
                                                path(FilesModel::trashFolder())})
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
        const QList<SidebarItem> rows = FilesSidebar::rows(
            favoritePaths(), {{QStringLiteral("Home"), QStringLiteral("Gray")},
                              {QStringLiteral("Odd"), QStringLiteral("Teal")},
                              {QStringLiteral("Plain"), std::nullopt}});
        const QList<SidebarItem> tagRows = rows.mid(rows.size() - 3);
        QCOMPARE(tagRows[0].id.toUrl(), tagView(QStringLiteral("Home")));
        QCOMPARE(tagRows[0].symbol, QStringLiteral("tag"));
        for (const SidebarItem &row : tagRows)
            QVERIFY2(row.dot.has_value(), qPrintable(row.title));
        QCOMPARE(tagRows[0].dot->alpha(), 255);
        QCOMPARE(tagRows[1].dot->alpha(), 0);
        QCOMPARE(tagRows[2].dot->alpha(), 0);
        QVERIFY(!rows.first().dot.has_value());
    }

    void selectionIsTheRowOfTheFolderShownOrNone_data()
    {
        QTest::addColumn<QUrl>("folder");
        QTest::addColumn<QUrl>("expected");

        QTest::newRow("Documents") << FilesModel::documents() << FilesModel::documents();
        QTest::newRow("a sub-folder of Documents") << FilesModel::standardized(
            QUrl::fromLocalFile(path(FilesModel::documents()) + "/Letters")) << FilesSidebar::placeholder();
        QTest::newRow("the private disk") << FilesModel::sandboxRoot() << FilesModel::sandboxRoot();
        QTest::newRow("the host disk") << FilesModel::macDisk() << FilesModel::macDisk();
        QTest::newRow("a tag view") << tagView(QStringLiteral("Work")) << tagView(QStringLiteral("Work"));
    }

    void selectionIsTheRowOfTheFolderShownOrNone()
    {
        QFETCH(QUrl, folder);
        QFETCH(QUrl, expected);
        const QList<SidebarItem> rows = FilesSidebar::rows({}, {{QStringLiteral("Work"), std::nullopt}});
        QCOMPARE(FilesSidebar::selectionFor(rows, folder), expected);
    }

    void hiddenRowOfTheShownFolderLeavesNothingSelected()
    {
        const QList<SidebarItem> rows = FilesSidebar::rows({path(FilesModel::documents())}, {});
        QCOMPARE(FilesSidebar::selectionFor(rows, FilesModel::documents()), FilesSidebar::placeholder());
        QCOMPARE(FilesSidebar::placeholder().toLocalFile(), QStringLiteral("/dev/null"));
    }

    void onlyRealFoldersTakeDrops_data()
    {
        QTest::addColumn<QVariant>("id");
        QTest::addColumn<QUrl>("expected");

        QTest::newRow("Documents") << QVariant(FilesModel::documents()) << FilesModel::documents();
        QTest::newRow("Trash") << QVariant(FilesModel::trashFolder()) << FilesModel::trashFolder();
        QTest::newRow("host disk") << QVariant(FilesModel::macDisk()) << FilesModel::macDisk();
        QTest::newRow("Applications") << QVariant(FilesModel::applications()) << QUrl();
        QTest::newRow("tag row") << QVariant(tagView(QStringLiteral("Work"))) << QUrl();
        QTest::newRow("not a URL") << QVariant(42) << QUrl();
    }

    void onlyRealFoldersTakeDrops()
    {
        QFETCH(QVariant, id);
        QFETCH(QUrl, expected);
        QCOMPARE(FilesSidebar().dropFolder(id), expected);
    }
};

ORVO_TEST_MAIN(FilesSidebarTest)
#include "tst_filesapp_sidebar.moc"
