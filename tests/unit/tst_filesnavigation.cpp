/*
 * Checks the path components, count texts, shown names and key actions of FilesNavigation against
 * a FilesModel whose listings are made up by a function instead of read from disk. Before each
 * test init() builds a new model, hands it to the one shared navigation object and shows
 * Documents; cleanup() destroys the model again. The navigation acts on the model last passed to
 * use(), so that call has to come before a key action. A listing may arrive after goTo() returns,
 * so the tests wait for loading() to turn false before they rely on it. Path and count tests call
 * static functions and don't touch the model.
 */
#include "TestMain.h"

#include "FilesModelServices.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Files/FileListing.h"
#include "Model/Files/FilePlaces.h"

#include "Apps/Files/FilesNavigation.h"
#include "Core/Localization/Localization.h"
#include "Platform/AppPaths.h"
#include "Platform/HostFs.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>

namespace {

QUrl fileUrl(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

// A folder nested depth times below top, named d1, d2, …
QString nested(const QString &top, int depth)
{
    // Starting from an empty string for "/" avoids a double slash: nested("/", 2) gives "/d1/d2",
    // not "//d1/d2".
    QString path = top == QLatin1String("/") ? QString() : top;
    for (int i = 1; i <= depth; ++i)
        path += QStringLiteral("/d%1").arg(i);
    return path;
}

QStringList names(const QList<FilesNavigation::Component> &components)
{
    QStringList list;
    for (const FilesNavigation::Component &component : components)
        list << component.name;
    return list;
}

FileItem file(const QString &path, bool folder = false)
{
    FileItem item;
    item.url = fileUrl(path);
    // Takes what follows the last slash. A path with a trailing slash would give an empty name, so
    // callers pass none.
    item.name = path.mid(path.lastIndexOf('/') + 1);
    item.isDirectory = folder;
    return item;
}

// Two files and a folder wherever the model looks.
FolderListing threeItems(const QUrl &folder)
{
    // Applications gets app entries instead of files, so getInfoSkipsAppEntries() has a real one
    // to select. Both sides are compared in standardized form, so another spelling of the same
    // address still matches.
    if (FilePlaces::standardized(folder) == AppPaths::applications())
        return {FileListing::appEntries(), std::nullopt, {}};
    const QString path = folder.toLocalFile();
    // These items need not exist on disk. That lets a test open Documents/Sub without creating it
    // first.
    return {{file(path + "/a.txt"), file(path + "/b.txt"), file(path + "/Sub", true)}, std::nullopt, {}};
}

} // namespace

class FilesNavigationTest : public QObject
{
    Q_OBJECT

    FilesModelServices m_services;
    // Declared after m_services, so it is destroyed before the services it was built with, even if
    // cleanup() did not run.
    std::unique_ptr<FilesModel> m_model;
    FilesNavigation m_navigation;

    FilesModel &model() { return *m_model; }

    // Shows a folder and waits for its listing. A timeout fails the test but returns only from
    // this helper, so the caller's next lines still run.
    void show(const QUrl &folder)
    {
        model().goTo(folder, false);
        QTRY_VERIFY(!model().loading());
    }

private Q_SLOTS:
    void init()
    {
        m_model = std::make_unique<FilesModel>(threeItems, m_services);
        // The previous test's model is gone by now; without this call the shared navigation object
        // would still be set to it.
        m_navigation.use(model());
        show(AppPaths::documents());
        QCOMPARE(model().items().size(), 3);
    }

    void cleanup() { m_model.reset(); }

    void pathComponents_data()
    {
        const QString root = AppPaths::sandboxRoot().toLocalFile();
        const QString host = HostFs::displayName(QStringLiteral("/"));
        // d7 to d70 are 64 names: of the chain of 71, the top and d1 to d6 fall away.
        QStringList innermost64;
        for (int i = 7; i <= 70; ++i)
            innermost64 << QStringLiteral("d%1").arg(i);
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("private disk") << root << QStringList{"OrvoOS HD"};
        QTest::newRow("inside Documents, trailing slash")
            << AppPaths::documents().toLocalFile() + "/Letters/" << QStringList{"OrvoOS HD", "Documents", "Letters"};
        QTest::newRow("host root") << "/" << QStringList{host};
        QTest::newRow("host folder") << "/usr/share" << QStringList{host, "usr", "share"};
        // 70 folders below the disk's top make a chain of 71: only the innermost 64 show.
        QTest::newRow("70 deep on the private disk") << nested(root, 70) << innermost64;
        QTest::newRow("70 deep on the host") << nested("/", 70) << innermost64;
        // 63 below "/" make exactly 64: the top still shows.
        QStringList chainOf64{host};
        for (int i = 1; i <= 63; ++i)
            chainOf64 << QStringLiteral("d%1").arg(i);
        QTest::newRow("63 deep on the host") << nested("/", 63) << chainOf64;
    }

    void pathComponents()
    {
        QFETCH(QString, folder);
        QFETCH(QStringList, expected);
        const QList<FilesNavigation::Component> components = FilesNavigation::pathComponents(fileUrl(folder));
        // This comes before the use of last() below: no expected list is empty, so an empty result
        // already stops the test here.
        QCOMPARE(names(components), expected);
        QVERIFY(components.size() <= FilesNavigation::kMaxComponents);
        // Each component is the folder itself, innermost last.
        QCOMPARE(components.last().url, FilePlaces::standardized(fileUrl(folder)));
        // Starts at 1 because the first component has no neighbour before it. The check also holds
        // for a shortened chain, where the first component is d7 rather than the top of the disk.
        for (qsizetype i = 1; i < components.size(); ++i)
            QCOMPARE(HostFs::parentPath(components[i].url.toLocalFile()), components[i - 1].url.toLocalFile());
    }

    // Without a search the text counts items, with the singular for 1. With a search it names the
    // disk the folder is on, except in Applications, which keeps the plain item count.
    void countText_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QUrl>("folder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty folder") << 0 << "" << AppPaths::documents() << "0 items";
        QTest::newRow("one item") << 1 << "" << AppPaths::documents() << "1 item";
        QTest::newRow("found on the private disk") << 3 << "no" << AppPaths::documents() << "3 found on OrvoOS HD";
        QTest::newRow("found from its Trash") << 2 << "no" << AppPaths::trashFolder() << "2 found on OrvoOS HD";
        QTest::newRow("searching Applications counts items") << 2 << "no" << AppPaths::applications() << "2 items";
        // The host disk's own name, not the private disk's.
        QTest::newRow("found on the host disk") << 4 << "no" << fileUrl("/usr")
                                                << "4 found on " + HostFs::displayName(QStringLiteral("/"));
    }

    void countText()
    {
        QFETCH(int, count);
        QFETCH(QString, search);
        QFETCH(QUrl, folder);
        QFETCH(QString, expected);
        QCOMPARE(FilesNavigation::countText(count, search, folder), expected);
    }

    // Only the standard places read in the interface's language, known by where they are; every
    // other name is shown as it is on the disk, even one that reads like a key.
    void namesAreTranslatedOnlyForStandardPlaces()
    {
        QTemporaryDir bundle;
        QDir().mkpath(bundle.filePath("de.lproj"));
        QFile table(bundle.filePath("de.lproj/Localizable.strings"));
        QVERIFY(table.open(QIODevice::WriteOnly));
        // "Letters" is in the table on purpose. Since a translation exists, a folder of that name
        // that still reads "Letters" proves that the place decides, not the name.
        table.write("\"Documents\" = \"Dokumente\";\n\"Letters\" = \"Briefe\";\n\"Applications\" = \"Programme\";\n"
                    "\"Text Editor\" = \"Texteditor\";\n");
        // Closing writes out the buffered text, so the Localization made next reads the complete
        // table.
        table.close();
        Localization localization(bundle.path());
        localization.apply({"de"});
        Localization::install(&localization);
        // The installed pointer refers to a local object. Declared after it, the guard runs first
        // on leaving, also when a failed comparison returns early, so later tests never see a
        // dangling pointer.
        const auto uninstall = qScopeGuard([] { Localization::install(nullptr); });

        const QString documents = AppPaths::documents().toLocalFile();
        QCOMPARE(FileListing::shownName(file(documents, true)), QString("Dokumente"));
        QCOMPARE(FileListing::shownName(file(AppPaths::applications().toLocalFile(), true)), QString("Programme"));
        QCOMPARE(FileListing::shownName(FileItem::appEntry(AppID::textEdit)), QString("Texteditor"));
        QCOMPARE(FileListing::shownName(file(documents + "/Letters", true)), QString("Letters"));
        QCOMPARE(FileListing::shownName(file(documents + "/Documents", true)), QString("Documents"));
        QCOMPARE(FileListing::shownName(file(documents + "/Letters")), QString("Letters"));
        // One path shows both cases: the outer Documents is the standard place and is translated,
        // the inner one only shares its name and is not.
        QCOMPARE(names(FilesNavigation::pathComponents(fileUrl(documents + "/Letters/Documents"))),
                 (QStringList{"OrvoOS HD", "Dokumente", "Letters", "Documents"}));
    }

    // An empty "opened" means the model stays in Documents, and an empty "inspected" that no info
    // appears. "any" accepts either selected file, since a QSet has no fixed order.
    void theKeysActOnTheSelection_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("inspected");
        QTest::newRow("one folder") << QStringList{"Sub"} << "Sub" << "Sub";
        QTest::newRow("two files") << QStringList{"a.txt", "b.txt"} << "" << "any";
        QTest::newRow("none") << QStringList{} << "" << "";
        QTest::newRow("not listed here") << QStringList{"elsewhere.txt"} << "" << "";
    }

    // Ctrl+Down opens one selected item listed here; Ctrl+I shows info on a listed file.
    void theKeysActOnTheSelection()
    {
        QFETCH(QStringList, selected);
        QFETCH(QString, opened);
        QFETCH(QString, inspected);
        const QString documents = AppPaths::documents().toLocalFile();
        QSet<QUrl> selection;
        // "elsewhere.txt" is placed in /tmp, so it is selected without being among the items
        // listed in Documents.
        for (const QString &name : selected)
            selection.insert(fileUrl((name == "elsewhere.txt" ? "/tmp/" : documents + "/") + name));
        model().setSelection(selection);

        // Info is asked for before opening, because opening "Sub" leaves the folder whose items
        // are selected.
        m_navigation.getInfo();
        if (inspected.isEmpty())
            QVERIFY(!model().view().info());
        else if (inspected == "any")
            QVERIFY(model().view().info() && selection.contains(model().view().info()->url));
        else
            QCOMPARE(model().view().info()->name, inspected);

        m_navigation.openSelection();
        QTRY_VERIFY(!model().loading());
        QCOMPARE(model().current(), opened.isEmpty() ? AppPaths::documents() : fileUrl(documents + "/" + opened));
    }

    void getInfoSkipsAppEntries()
    {
        show(AppPaths::applications());
        model().setSelection({FileItem::appAddress(AppID::music)});
        m_navigation.getInfo();
        QVERIFY(!model().view().info());
    }

    void historyKeys()
    {
        show(fileUrl(AppPaths::documents().toLocalFile() + "/Sub"));
        // With true the step enters the history, so back() returns to Sub and forward() to
        // Pictures.
        model().goTo(AppPaths::pictures(), true);
        QTRY_VERIFY(!model().loading());
        m_navigation.back();
        QTRY_VERIFY(!model().loading());
        QCOMPARE(model().current(), fileUrl(AppPaths::documents().toLocalFile() + "/Sub"));
        m_navigation.forward();
        QTRY_VERIFY(!model().loading());
        QCOMPARE(model().current(), AppPaths::pictures());
        m_navigation.up();
        QTRY_VERIFY(!model().loading());
        QCOMPARE(model().current(), AppPaths::sandboxRoot());
        // The root of the private disk is the top for up(): a second call changes nothing and does
        // not cross over to the host's disk.
        m_navigation.up();
        QCOMPARE(model().current(), AppPaths::sandboxRoot());
    }
};

// The .moc file included after this holds the meta-object code that Q_OBJECT needs when its class
// is defined in a .cpp file.
ORVO_TEST_MAIN(FilesNavigationTest)
#include "tst_filesnavigation.moc"
