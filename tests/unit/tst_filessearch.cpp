#include "TestMain.h"

#include "FilesFixtures.h"
#include "ManualClock.h"
#include "Model/Files/FileSorting.h"
#include "Model/Files/FilesModel.h"
#include "Platform/AppPaths.h"
#include "Model/Files/WorkerLanes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSemaphore>
#include <QThread>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

using namespace FilesFixtures;

namespace {

// Lets every started search and listing finish and hand its result back.
void settle()
{
    WorkerLanes::search().waitForDone();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

// Stands in for the walk: it starts, then waits until it is told to stop or released.
struct HeldSearch
{
    QSemaphore started;
    QAtomicInt stopped{0};
    QAtomicInt released{0};

    FilesModel::Searcher searcher(bool heedsStop)
    {
        return [this, heedsStop](const QString &, const QString &, const QString &, const std::function<bool()> &stop) {
            started.release();
            QElapsedTimer waited;
            waited.start();
            while (!released.loadAcquire() && waited.elapsed() < 15000) {
                if (heedsStop && stop()) {
                    stopped.fetchAndAddOrdered(1);
                    break;
                }
                QThread::msleep(1);
            }
            return QList<FileItem>();
        };
    }
};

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

    // The kernel's views are no files a user made, and walking them never ends.
    void kernelViewsAreNotSearched_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("text");
        QTest::newRow("processes") << "/proc" << "cpuinfo";
        QTest::newRow("drivers") << "/sys" << "kernel";
        QTest::newRow("devices") << "/dev" << "null";
    }

    void kernelViewsAreNotSearched()
    {
        QFETCH(QString, folder);
        QFETCH(QString, text);
        if (!QFileInfo::exists(folder + "/" + text))
            QSKIP("This host has no such view");
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(fileUrl(folder));
        QVERIFY(waitLoaded(model));
        QVERIFY(searchFor(model, text));
        QVERIFY(model.searchResults()->isEmpty());
    }

    // A walk stops when the text changes, when the text is cleared and when the model goes.
    void searchesStop_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("new text") << "type";
        QTest::newRow("cleared") << "clear";
        QTest::newRow("model gone") << "destroy";
    }

    void searchesStop()
    {
        QFETCH(QString, then);
        HeldSearch held;
        auto model = std::make_unique<FilesModel>(FilesModel::Lister{}, m_services);
        model->setSearcher(held.searcher(true));
        model->setSearch("report");
        m_clock.advance(150);
        QVERIFY(held.started.tryAcquire(1, 5000));
        if (then == "type")
            model->setSearch("reports");
        else if (then == "clear")
            model->setSearch("");
        else
            model.reset();
        QTRY_COMPARE(held.stopped.loadAcquire(), 1);
        held.released.storeRelease(1);
        settle();
    }

    // Searches that take long (a slow disk) never hold up the listing of folders.
    void listingsDoNotWaitBehindSearches()
    {
        QTemporaryDir dir;
        touch(dir.path() + "/listed");
        HeldSearch held;
        FilesModel model(FilesModel::Lister{}, m_services);
        model.setSearcher(held.searcher(false));
        const int searches = QThreadPool::globalInstance()->maxThreadCount() + 2;
        for (int i = 0; i < searches; ++i) {
            model.setSearch(QString("text %1").arg(i));
            m_clock.advance(150);
        }
        QVERIFY(held.started.tryAcquire(1, 5000));
        model.goTo(fileUrl(dir.path()));
        QVERIFY(waitLoaded(model));
        QCOMPARE(names(model.items()), QStringList{"listed"});
        held.released.storeRelease(1);
        settle();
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
