#include "TestMain.h"

#include "FilesFixtures.h"
#include "ManualClock.h"
#include "Model/Files/FileSorting.h"
#include "Model/Files/FilesModel.h"
#include "Platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

using namespace FilesFixtures;

namespace {

// Lets every started search finish and hand its result back.
void settle()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

} // namespace

class TestFilesSearch : public QObject
{
    Q_OBJECT

    // Types the text and lets the quiet time pass; true when a result was published.
    bool searchFor(FilesModel &model, const QString &text)
    {
        QSignalSpy published(&model, &FilesModel::searchResultsChanged);
        model.setSearch(text);
        m_clock.advance(150);
        settle();
        return published.count() > 0;
    }

    ManualClock m_clock;
    FilesFixtures::Services m_services{&m_clock};

private Q_SLOTS:
    void initTestCase()
    {
        FilesModel makesThePrivateDisk(FilesModel::Lister{}, m_services);
    }

    void cleanup()
    {
        settle();
    }

    // Wherever on the private disk it is typed, the whole disk but its Trash and hidden items is
    // searched, by the shown name, ignoring case.
    void findsOnThePrivateDisk_data()
    {
        QTest::addColumn<QString>("shown"); // relative to the private disk; "tag" for a tag view
        QTest::newRow("a folder") << "Documents";
        QTest::newRow("the root") << "";
        QTest::newRow("the Trash") << "Trash";
        QTest::newRow("a tag view") << "tag";
    }

    void findsOnThePrivateDisk()
    {
        QFETCH(QString, shown);
        auto docs = folderIn(AppPaths::documents());
        auto trash = folderIn(AppPaths::trashFolder());
        auto trashLike = folderIn(AppPaths::sandboxRoot(), "Trash ");
        QDir().mkpath(docs->path() + "/Sub Reports");
        QDir().mkpath(docs->path() + "/.hidden");
        touch(docs->path() + "/Report-a.txt");
        touch(docs->path() + "/Sub Reports/REPORT-b");
        touch(docs->path() + "/unrelated");
        touch(docs->path() + "/.report-hidden");
        touch(docs->path() + "/.hidden/report-inside");
        touch(trash->path() + "/report-trashed");
        touch(trashLike->path() + "/report-c");

        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(shown == "tag" ? fileUrl(AppPaths::tagsRoot().toLocalFile() + "/Work")
                                  : fileUrl(AppPaths::sandboxRoot().toLocalFile() + "/" + shown));
        QVERIFY(waitLoaded(model));
        QVERIFY(searchFor(model, " rEPort\t"));
        QCOMPARE(names(*model.searchResults()), QStringList({"Report-a.txt", "REPORT-b", "report-c", "Sub Reports"}));
        QCOMPARE(model.visibleItems(), *model.searchResults());
    }

    void hostDiskSearchesTheShownTree()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.path() + "/sub");
        touch(dir.path() + "/match one");
        touch(dir.path() + "/sub/match two");
        QVERIFY(QFile::link(dir.path() + "/sub", dir.path() + "/link to sub"));
        auto docs = folderIn(AppPaths::documents());
        touch(docs->path() + "/match private");

        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(fileUrl(dir.path()));
        QVERIFY(waitLoaded(model));
        // The link is found by its own name but not entered.
        QVERIFY(searchFor(model, "match"));
        QCOMPARE(names(*model.searchResults()), QStringList({"match one", "match two"}));
        QVERIFY(searchFor(model, "sub"));
        QCOMPARE(names(*model.searchResults()), QStringList({"link to sub", "sub"}));

        model.goTo(fileUrl(dir.path() + "/sub"));
        QVERIFY(searchFor(model, "match"));
        QCOMPARE(names(*model.searchResults()), QStringList{"match two"});

        // A folder that can no longer be read gives an empty result, shown as such.
        model.goTo(fileUrl(dir.path()));
        QVERIFY(dir.remove());
        QVERIFY(searchFor(model, "match"));
        QVERIFY(model.searchResults()->isEmpty());
        QVERIFY(model.visibleItems().isEmpty());
    }

    void atMostFiveHundredSortedByName()
    {
        QTemporaryDir dir;
        for (int i = 1; i <= 520; ++i)
            touch(dir.path() + QString("/hit %1").arg(i));
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(fileUrl(dir.path()));
        QVERIFY(waitLoaded(model));
        QVERIFY(searchFor(model, "hit"));
        const QList<FileItem> found = *model.searchResults();
        QCOMPARE(found.size(), 500);
        QCOMPARE(found, sortedByName(found, [](const FileItem &i) { return i.name; }));
    }

    void blankTextSearchesNothing()
    {
        QTemporaryDir dir;
        touch(dir.path() + "/a");
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(fileUrl(dir.path()));
        QVERIFY(waitLoaded(model));
        QVERIFY(searchFor(model, "a"));
        searchFor(model, " \t ");
        QVERIFY(!model.searchResults());
        QCOMPARE(model.visibleItems(), model.items());
    }

    void typing()
    {
        QTemporaryDir dir;
        for (const char *name : {"report", "reply", "other"})
            touch(dir.path() + "/" + name);
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(fileUrl(dir.path()));
        QVERIFY(waitLoaded(model));
        QSignalSpy published(&model, &FilesModel::searchResultsChanged);

        // Keys closer than the quiet time: nothing is searched until the last has waited it out.
        model.setSearch("r");
        m_clock.advance(100);
        model.setSearch("re");
        m_clock.advance(100);
        model.setSearch("rep");
        m_clock.advance(100);
        model.setSearch("rep ");
        m_clock.advance(149);
        settle();
        QCOMPARE(published.count(), 0);
        // Meanwhile the listing is filtered by the text.
        QCOMPARE(names(model.visibleItems()), QStringList({"reply", "report"}));
        m_clock.advance(1);
        settle();
        QCOMPARE(published.count(), 1);
        QCOMPARE(names(model.visibleItems()), QStringList({"reply", "report"}));

        // The results of the last text stay until the new text's are in.
        model.setSearch("repo");
        QCOMPARE(names(model.visibleItems()), QStringList({"reply", "report"}));
        m_clock.advance(150);
        settle();
        QCOMPARE(names(model.visibleItems()), QStringList{"report"});

        // Navigating empties the text and drops the results.
        model.goTo(AppPaths::documents());
        QVERIFY(model.search().isEmpty());
        QVERIFY(!model.searchResults());
    }

    void applicationsFilterTheirEntries()
    {
        auto docs = folderIn(AppPaths::documents());
        touch(docs->path() + "/music notes");
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(AppPaths::applications());
        searchFor(model, "MUS");
        QVERIFY(!model.searchResults());
        QCOMPARE(names(model.visibleItems()), QStringList{"Music"});
    }
};

ORVO_TEST_MAIN(TestFilesSearch)
#include "tst_filessearch.moc"
