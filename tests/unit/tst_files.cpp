/*
 * Exercises the files model against real temporary folders and the private disk: listing,
 * navigation, opening, selection, preferences and the rows views show. A typical test builds a
 * FilesModel, sends it somewhere with goTo and waits for the worker's listing before it checks
 * anything. An empty Lister is passed where real folders are read, and a lambda where a test must
 * count listings or hold them back. Those lambdas run on worker threads, so what they share with
 * the test is atomic counters, flags and semaphores. Checks that something did not happen first
 * drain the workers and the event queue, or wait for a second watcher to report the change.
 */
#include "TestMain.h"

#include "FilesFixtures.h"
#include "ManualClock.h"
#include "TestServices.h"
#include "WatchedFolder.h"
#include "Shared/FileIcon/FileIconItem.h"
#include "Model/Files/FilesModel.h"
#include "Platform/HostDisk.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Files/FileListing.h"
#include "Model/Files/FilePlaces.h"
#include "App/SystemServices.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/AppPaths.h"
#include "Platform/FolderWatcher.h"
#include "Platform/UserDefaults.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QThread>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>

using namespace FilesFixtures;

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot of the same name. One Services object serves the whole class, so stored preferences
// and the operations of earlier models carry over from test to test unless they are cleared. Tests
// that need a clock of their own or a QML engine build separate services.
class TestFiles : public QObject
{
    Q_OBJECT

    FilesFixtures::Services m_services;

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row. It removes the stored
    // preferences and the Trash record that some tests write, because models read them when they
    // are made and would otherwise start from an earlier test's values.
    void init()
    {
        m_services.defaults.remove("files.viewMode");
        m_services.defaults.remove("files.hiddenPlaces");
        QFile::remove(AppPaths::trashIndexPath());
    }

    // Items and places

    void itemIdentityAndEquality()
    {
        // The copy differs from the first item in its modification time alone. Its id must stay
        // the same, so that a changed file is still the same item, while equality must fail, so
        // that the change is noticed.
        FileItem a;
        a.url = fileUrl("/x/a.txt");
        a.name = "a.txt";
        a.modified = QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC);
        FileItem b = a;
        b.modified = QDateTime::fromMSecsSinceEpoch(2000, Qt::UTC);
        QCOMPARE(a.id(), b.id());
        QVERIFY(!(a == b));
        // A missing time is a value of its own here: an item without one differs from an item
        // modified at 1000 ms.
        FileItem c = a;
        c.modified.reset();
        QVERIFY(!(a == c));
        QVERIFY(a == FileItem(a));
        // Equal items must hash alike, or a lookup in a QSet or QHash would miss an item that is
        // in it.
        QCOMPARE(qHash(a), qHash(FileItem(a)));
    }

    void appAddresses_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("app");
        QTest::newRow("music") << QUrl("orvoos-app:/music") << "music";
        QTest::newRow("unknown app") << QUrl("orvoos-app:/photos") << "";
        QTest::newRow("case matters") << QUrl("orvoos-app:/Music") << "";
        QTest::newRow("file url") << fileUrl("/tmp/music") << "";
    }

    void appAddresses()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, app);
        // app() yields an optional, so it is tested before it is dereferenced, and the result is
        // turned into text so that one column can describe both an address with an app and one
        // without.
        FileItem item;
        item.url = url;
        QCOMPARE(item.app() ? AppIDs::rawValue(*item.app()) : QString(), app);
    }

    void listingSortsLikeAFileBrowser()
    {
        QTemporaryDir dir;
        for (const char *name : {"File 10", "Banana", "File 2", "apple", ".hidden"})
            touch(dir.path() + "/" + name);
        QDir().mkdir(dir.path() + "/cherry");
        const FolderListing listing = FileListing::list(HostDisk(), fileUrl(dir.path()));
        QVERIFY(!listing.error);
        // The order ignores case, so apple comes before Banana. It compares digits as numbers, so
        // File 2 comes before File 10. It also mixes folders with files, so cherry stands between
        // them, and .hidden is left out.
        QCOMPARE(names(listing.items), QStringList({"apple", "Banana", "cherry", "File 2", "File 10"}));
        QVERIFY(!FileListing::item(HostDisk(), fileUrl(dir.path() + "/missing")));
        // The path is cleaned on the way: /./apple comes back as /apple, so that two spellings of
        // one file give one URL.
        QCOMPARE(FileListing::item(HostDisk(), fileUrl(dir.path() + "/./apple"))->url, fileUrl(dir.path() + "/apple"));
    }

    // A folder large enough to be listed by several workers: each entry once, in order, with the
    // values of its own file.
    void aLargeFolderIsListedWhole()
    {
        QTemporaryDir dir;
        const int count = 5000;
        for (int i = 0; i < count; ++i) {
            // The files are made in falling order, File 4999 first and File 0 last, so a listing
            // that merely kept the order of creation would fail. The QFile closes at the end of
            // each pass, which puts its bytes on disk before the listing starts.
            QFile file(dir.path() + QString("/File %1.txt").arg(count - 1 - i));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The size follows from the number in the name: File 10 gets 10 % 7 = 3 bytes. A
            // worker that stored its results at the wrong index would pair a name with another
            // file's size.
            file.write(QByteArray((count - 1 - i) % 7, 'x'));
        }
        const FolderListing listing = FileListing::list(HostDisk(), fileUrl(dir.path()));
        QVERIFY(!listing.error);
        QCOMPARE(listing.items.size(), count);
        for (int i = 0; i < count; ++i) {
            const FileItem &item = listing.items.at(i);
            // Row i must be File i, which holds only for numeric order. Compared as text, File 10
            // would come before File 2.
            QCOMPARE(item.name, QString("File %1.txt").arg(i));
            QCOMPARE(item.url, fileUrl(dir.path() + "/" + item.name));
            // The size is an optional, so the expected number is wrapped in one of the same type;
            // QCOMPARE needs both sides to match.
            QCOMPARE(item.size, std::make_optional(qint64(i % 7)));
        }
    }

    void displayNames_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("name");
        const QString root = AppPaths::sandboxRoot().toLocalFile();
        QTest::newRow("private disk") << AppPaths::sandboxRoot() << "OrvoOS HD";
        QTest::newRow("private disk, trailing slash") << QUrl::fromLocalFile(root + "/") << "OrvoOS HD";
        QTest::newRow("music") << AppPaths::music() << "Music";
        QTest::newRow("documents") << AppPaths::documents() << "Documents";
        QTest::newRow("trash") << AppPaths::trashFolder() << "Trash";
        // A tag view has the last part of its path as its name, in this case the tag itself.
        QTest::newRow("tag view") << fileUrl(root + "/.tags/Work") << "Work";
        QTest::newRow("applications") << AppPaths::applications() << "Applications";
        QTest::newRow("any folder") << fileUrl("/usr/share") << "share";
    }

    void displayNames()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, name);
        QCOMPARE(FilePlaces::displayName(url), name);
    }

    void hostDiskIsNotShownAsASlash()
    {
        // The check says what the name must not be, rather than expecting one fixed name.
        const QString name = FilePlaces::displayName(AppPaths::macDisk());
        QVERIFY(!name.isEmpty() && name != "/");
    }

    void protectedPathsAreExact()
    {
        const QSet<QString> &paths = FilePlaces::macProtected();
        const QString homePath = AppPaths::macHome().toLocalFile();
        // These paths must be in the set exactly as written, including the root, the home folder
        // and folders directly inside it.
        for (const QString &path : {QString("/"), QString("/usr"), QString("/etc"), homePath,
                 homePath + "/Public", homePath + "/Documents", AppPaths::supportDir()})
            QVERIFY2(paths.contains(path), qPrintable(path));
        // Being inside a protected folder does not make a path protected, as /usr/bin shows.
        // Publicity begins with the same letters as Public, so a match on the start of the path
        // would wrongly include it.
        for (const QString &path : {QString("/usr/bin"), homePath + "/Documents/Letters",
                 homePath + "/Publicity", AppPaths::sandboxRoot().toLocalFile()})
            QVERIFY2(!paths.contains(path), qPrintable(path));
    }

    void creatingTheModelMakesThePrivateDisk()
    {
        FilesModel model(FilesModel::Lister{}, m_services);
        // The folders are checked straight after construction, with no event processing in
        // between, so they must exist by the time the constructor returns.
        for (const QUrl &folder : {AppPaths::sandboxRoot(), AppPaths::desktop(), AppPaths::documents(),
                 AppPaths::downloads(), AppPaths::music(), AppPaths::pictures(), AppPaths::movies(),
                 AppPaths::trashFolder()})
            QVERIFY2(QFileInfo(folder.toLocalFile()).isDir(), qPrintable(folder.toLocalFile()));
        // Applications and the tag views are addresses the model answers itself, so no folder may
        // be made for them on the disk.
        QVERIFY(!QFileInfo::exists(AppPaths::applications().toLocalFile()));
        QVERIFY(!QFileInfo::exists(AppPaths::tagsRoot().toLocalFile()));
        QCOMPARE(model.current(), AppPaths::home());
        QVERIFY(waitLoaded(model));
        QVERIFY(names(model.items()).contains("Documents"));
    }

    // A path is looked at once, on a worker; its icon's picture is read from the theme off the
    // caller too, drawn once and shared by every path that shows it.
    void iconsAreLookedUpOffTheCaller()
    {
        QTemporaryDir dir;
        touch(dir.path() + "/a.txt");
        touch(dir.path() + "/b.txt");
        FilesModel model(FilesModel::Lister{}, m_services);
        QSignalSpy ready(&model.operations(), &FileOperations::iconReady);
        // The first request has no answer yet, so it returns a null image and starts the look. The
        // second comes while that look is under way and must join it: the count below stays at one
        // signal for two requests.
        QVERIFY(model.operations().icon(fileUrl(dir.path())).isNull());
        QVERIFY(model.operations().icon(fileUrl(dir.path())).isNull());
        QVERIFY(ready.wait());
        QCOMPARE(ready.count(), 1);
        QCOMPARE(ready.first().first().toUrl(), fileUrl(dir.path()));
        const QImage folder = model.operations().icon(fileUrl(dir.path()));
        // The image holds 128 by 128 pixels but measures 64 by 64 in device-independent units,
        // which means a pixel ratio of 2.
        QCOMPARE(folder.size(), QSize(128, 128));
        QCOMPARE(folder.deviceIndependentSize(), QSizeF(64, 64));
        // Equal cache keys mean that both QImage objects share the same data, so the picture was
        // not drawn again for this request.
        QCOMPARE(model.operations().icon(fileUrl(dir.path())).cacheKey(), folder.cacheKey());

        // Each path is announced separately, so the count goes from 1 to 3, although both text
        // files end up sharing a single picture.
        model.operations().icon(fileUrl(dir.path() + "/a.txt"));
        model.operations().icon(fileUrl(dir.path() + "/b.txt"));
        QTRY_COMPARE(ready.count(), 3);
        const QImage a = model.operations().icon(fileUrl(dir.path() + "/a.txt"));
        QCOMPARE(model.operations().icon(fileUrl(dir.path() + "/b.txt")).cacheKey(), a.cacheKey());
        QVERIFY(a.cacheKey() != folder.cacheKey());
        // An app entry's icon needs no look at the disk, but its picture is the theme's.
        QVERIFY(model.operations().icon(FileItem::appAddress(AppID::music)).isNull());
        QTRY_COMPARE(ready.count(), 4);
        QCOMPARE(ready.last().first().toUrl(), FileItem::appAddress(AppID::music));
        QVERIFY(!model.operations().icon(FileItem::appAddress(AppID::music)).isNull());
    }

    // An item shows what is known without waiting: a placeholder until the model has looked at
    // the file, then its icon.
    void iconItemsShowWithoutTheDisk()
    {
        QTemporaryDir dir;
        TestServices services;
        // The item is declared after the services, so it is destroyed before them.
        FileIconItem item;
        services.adopt(&item);
        item.setSize(QSizeF(32, 32));
        // With no URL set there is nothing to show, not even the placeholder.
        QVERIFY(item.shownImage().isNull());
        QSignalSpy ready(&services.root().fileOperations(), &FileOperations::iconReady);
        item.setUrl(fileUrl(dir.path()));
        const QImage placeholder = item.shownImage();
        QVERIFY(!placeholder.isNull());
        QVERIFY(ready.wait());
        // Lets deliveries that are still queued reach the item before its image is compared with
        // the model's icon.
        QCoreApplication::processEvents();
        QCOMPARE(item.shownImage().cacheKey(), services.root().files().operations().icon(fileUrl(dir.path())).cacheKey());

        QTemporaryDir other;
        // Changing the URL must drop the previous folder's icon at once. The item goes back to the
        // very same placeholder image, as the equal cache keys show, and this is checked before
        // any events are processed.
        item.setUrl(fileUrl(other.path()));
        QCOMPARE(item.shownImage().cacheKey(), placeholder.cacheKey());
    }

    // Listing and navigation

    void navigation()
    {
        FilesModel model(FilesModel::Lister{}, m_services);
        QVERIFY(waitLoaded(model));
        QSignalSpy history(&model, &FilesModel::historyChanged);

        model.goTo(AppPaths::documents());
        QVERIFY(model.canGoBack());
        // The selection, the search text and the rename are set up so that the two moves below can
        // be told apart: going to the folder already shown must keep them, and going to another
        // must clear them.
        model.setSelection({fileUrl("/x")});
        model.setSearch("abc");
        model.view().setRenaming(fileUrl("/x"));
        // Clearing the spy discards the signal from the move to Documents, so that the count below
        // covers only the repeated goTo.
        history.clear();
        QSignalSpy loading(&model, &FilesModel::loadingChanged);

        // The folder already shown, however written: nothing at all changes.
        model.goTo(fileUrl(AppPaths::documents().toLocalFile() + "/"));
        QCOMPARE(history.count(), 0);
        QCOMPARE(loading.count(), 0);
        QCOMPARE(model.search(), QString("abc"));
        QCOMPARE(model.selection().size(), 1);

        // A real move resets the selection, the search and the rename, and reports loading before
        // goTo returns.
        model.goTo(AppPaths::music());
        QVERIFY(model.selection().isEmpty());
        QVERIFY(model.search().isEmpty());
        QVERIFY(model.view().renaming().isEmpty());
        QVERIFY(model.loading());

        // The trail is now home, Documents, Music. Two steps back reach home, and a third must
        // leave the model there instead of running off the start of the trail.
        model.back();
        QCOMPARE(model.current(), AppPaths::documents());
        model.back();
        QCOMPARE(model.current(), AppPaths::home());
        QVERIFY(!model.canGoBack());
        model.back();
        QCOMPARE(model.current(), AppPaths::home());
        // Two steps forward retrace the same trail through Documents to Music, where it ends.
        model.forward();
        model.forward();
        QCOMPARE(model.current(), AppPaths::music());
        QVERIFY(!model.canGoForward());
        model.back();
        model.forward();
        QCOMPARE(model.current(), AppPaths::music());

        // The parent of Music is the root of the private disk. Going up from that root stays put,
        // so navigation does not climb out of the private disk into the folders that hold it.
        model.up();
        QCOMPARE(model.current(), AppPaths::sandboxRoot());
        model.up();
        QCOMPARE(model.current(), AppPaths::sandboxRoot());
        // Applications has no folder on the disk, yet it too has the root of the private disk as
        // its parent.
        model.goTo(AppPaths::applications());
        model.up();
        QCOMPARE(model.current(), AppPaths::sandboxRoot());
        // The host's disk is a top of its own, so going up from it changes nothing.
        model.goTo(AppPaths::macDisk());
        model.up();
        QCOMPARE(model.current(), AppPaths::macDisk());
    }

    // Listings finish in any order; only the one started last may show.
    void staleListingsAreDropped()
    {
        const QUrl slowFolder = fileUrl("/slow");
        const QUrl fastFolder = fileUrl("/fast");
        // The semaphore and the counter are held through shared pointers that the lambda copies,
        // so they stay alive for as long as either the test or the lister needs them.
        auto release = std::make_shared<QSemaphore>();
        auto calls = std::make_shared<QAtomicInt>(0);
        FilesModel model([=](const QUrl &folder) {
            FolderListing listing;
            FileItem item;
            // fetchAndAddOrdered returns the value before the addition. Call 0 is therefore the
            // listing of home at start-up and call 1 that of the slow folder, which is the one
            // held back.
            const int call = calls->fetchAndAddOrdered(1);
            if (folder == slowFolder && call == 1) {
                release->acquire();
                item.name = "stale";
            } else {
                item.name = "fresh";
            }
            item.url = fileUrl(folder.toLocalFile() + "/" + item.name);
            listing.items = {item};
            return listing;
        }, m_services);
        // A check that fails early still lets the held listing go.
        const auto unblock = qScopeGuard([release] { release->release(); });
        // The start-up listing must be in before the next goTo, so that call 1 is certain to be
        // the slow folder. The guard above is declared after the model and so runs before the
        // model's destructor, which would otherwise wait for a listing that nobody releases.
        QVERIFY(waitLoaded(model));

        QCOMPARE(model.visibleItemsModel()->rowCount(), 1);
        model.goTo(slowFolder);
        // The counter goes up before the lister blocks, so a value of 2 shows that the slow
        // listing has started and cannot finish until it is released.
        QTRY_COMPARE(calls->loadAcquire(), 2);
        // The slow folder's own title over an empty list while it lists, not the last folder's items.
        QCOMPARE(model.current(), slowFolder);
        QVERIFY(model.items().isEmpty());
        QCOMPARE(model.visibleItemsModel()->rowCount(), 0);
        QVERIFY(model.loading());
        // The fast folder is listed on another worker while the slow listing is still held, so the
        // two finish in the opposite order to their start.
        model.goTo(fastFolder);
        QVERIFY(waitLoaded(model));
        QCOMPARE(model.items().first().url, fileUrl(fastFolder.toLocalFile() + "/fresh"));

        // The spies are made after the fast listing has arrived, so whatever they record can only
        // come from the stale one released below.
        QSignalSpy itemsChanged(&model, &FilesModel::itemsChanged);
        QSignalSpy loadingChanged(&model, &FilesModel::loadingChanged);
        release->release();
        // The pool has to run dry first, and the results it queued must then be delivered on this
        // thread. Without both steps the zero counts could just mean that the stale listing had
        // not arrived yet.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(names(model.items()), QStringList{"fresh"});
        QCOMPARE(itemsChanged.count(), 0);
        QCOMPARE(loadingChanged.count(), 0);
    }

    // A listing reads what the model's caller lent it: the model waits for it as it goes, so
    // nothing is read after the model's owner has gone on.
    void aListingEndsBeforeItsModelGoes()
    {
        // Two semaphores mark the start and the end of the listing. The two flags carry one fact
        // each way: the test tells the lister that the model is gone, and the lister tells the
        // test whether it was still running by then.
        auto started = std::make_shared<QSemaphore>();
        auto ended = std::make_shared<QSemaphore>();
        auto ownerGoneOn = std::make_shared<std::atomic_bool>(false);
        auto readAfterwards = std::make_shared<std::atomic_bool>(false);
        {
            FilesModel model([=](const QUrl &) {
                started->release();
                // Long enough for an owner that did not wait to have gone on.
                QThread::msleep(300);
                *readAfterwards = ownerGoneOn->load();
                // The flag is stored before this release, so once the test has acquired the
                // semaphore it is sure to see the final value.
                ended->release();
                return FolderListing();
            }, m_services);
            // The listing must be under way before the block ends and the model is destroyed;
            // otherwise there would be nothing for the destructor to wait for. The limit of 30000
            // ms keeps a listing that does not start from hanging the run.
            QVERIFY(started->tryAcquire(1, 30000));
        }
        *ownerGoneOn = true;
        QVERIFY(ended->tryAcquire(1, 30000));
        QVERIFY(!readAfterwards->load());
    }

    // While the shown folder is being listed, asking for it again, however often, lists it once
    // more when that listing is in.
    void oneListingOfTheShownFolderAtATime()
    {
        const QUrl folder = fileUrl("/busy");
        auto release = std::make_shared<QSemaphore>();
        auto calls = std::make_shared<QAtomicInt>(0);
        FilesModel model([=](const QUrl &listed) {
            FolderListing listing;
            FileItem item;
            const int call = calls->fetchAndAddOrdered(1);
            // Call 0 is the start-up listing of home; call 1, the first listing of the busy
            // folder, is held so that more requests can arrive during it.
            if (listed == folder && call == 1)
                release->acquire();
            item.name = QString("call %1").arg(call);
            item.url = fileUrl(listed.toLocalFile() + "/" + item.name);
            listing.items = {item};
            return listing;
        }, m_services);
        QVERIFY(waitLoaded(model));
        model.goTo(folder);
        QTRY_COMPARE(calls->loadAcquire(), 2);
        // All three requests come while call 1 is held, so they must fold into a single repeat
        // that starts once it ends.
        model.load();
        model.load();
        model.load();
        release->release();
        // The item is named after its call, so this shows that the repeat's result, not that of
        // the held listing, is what stays on show.
        QTRY_COMPARE(names(model.items()), QStringList{"call 2"});
        QVERIFY(waitLoaded(model));
        // Draining the pool and the event queue gives a surplus listing the chance to be counted.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        // Three calls: home, the held listing and one repeat. Had every request been listed
        // separately, there would be five.
        QCOMPARE(calls->loadAcquire(), 3);
    }

    // A burst of changes in the shown folder makes one listing once the burst has had its latency.
    void aBurstOfChangesMakesOneListing()
    {
        QTemporaryDir dir;
        auto calls = std::make_shared<QAtomicInt>(0);
        // With a clock moved by hand the latency runs out only when the test says so, so a slow
        // machine cannot split the burst into two listings. The clock is declared before the
        // services that use it and so outlives them.
        ManualClock clock;
        FilesFixtures::Services services(&clock);
        // Only listings of the folder count: the start-up listing of the home may come in late.
        const QUrl shown = fileUrl(dir.path());
        FilesModel model([=](const QUrl &folder) {
            if (folder == shown)
                calls->fetchAndAddOrdered(1);
            return FileListing::list(HostDisk(), folder);
        }, services);
        model.goTo(fileUrl(dir.path()));
        QVERIFY(waitLoaded(model));
        // The count is taken as a baseline and compared as a difference, so the check does not
        // depend on how many listings opening the folder took.
        const int before = calls->loadAcquire();

        // Watching starts some time after the folder is shown. A file made before that would cause
        // no change signal, and the wait for a pending timer would run out.
        QTRY_VERIFY(model.isWatching());
        touch(dir.path() + "/one");
        // The first change leaves one timer waiting on the manual clock; the files that follow
        // must be covered by that same wait.
        QTRY_COMPARE(clock.pendingCount(), 1);
        touch(dir.path() + "/two");
        // The witness is a second watcher on the same folder. Its signal shows that the system has
        // reported a change, so the check for no new listing is not made too early. It runs on the
        // shared services' clock, as the manual one stands still until it is advanced.
        FolderWatcher witness(m_services.clock);
        QVERIFY(watched(witness, dir.path()));
        QSignalSpy witnessed(&witness, &FolderWatcher::changed);
        touch(dir.path() + "/three");
        QVERIFY(witnessed.wait(OrvoTest::kWaitMs));
        QCoreApplication::processEvents();
        // Three files have been made but the clock has not moved, so no listing may have started.
        QCOMPARE(calls->loadAcquire(), before);
        // Advancing the clock lets the waiting timer fire, and that starts the one listing for the
        // whole burst.
        clock.advance(100);
        QVERIFY(waitLoaded(model));
        QCOMPARE(names(model.items()), QStringList({"one", "three", "two"}));
        QCOMPARE(calls->loadAcquire(), before + 1);
    }

    void unreadableFolderShowsTheError_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("a file") << "file.txt";
        QTest::newRow("a removed folder") << "gone";
    }

    void unreadableFolderShowsTheError()
    {
        QFETCH(QString, relative);
        QTemporaryDir dir;
        touch(dir.path() + "/file.txt");
        touch(dir.path() + "/other");
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(fileUrl(dir.path()));
        QVERIFY(waitLoaded(model));
        // Two items are on show first, so the empty list further down must be the work of the
        // failed listing.
        QCOMPARE(model.items().size(), 2);
        QVERIFY(model.error().isEmpty());

        // The folder is made and removed again, so the address to be opened leads nowhere.
        QDir().mkdir(dir.path() + "/gone");
        QDir().rmdir(dir.path() + "/gone");
        model.goTo(fileUrl(dir.path() + "/" + relative));
        QVERIFY(waitLoaded(model));
        QVERIFY(!model.error().isEmpty());
        QVERIFY(model.items().isEmpty());

        // The next listing clears the error.
        model.back();
        // Checked without waiting, so the message must be gone by the time back() returns, not
        // only once the new listing is in.
        QVERIFY(model.error().isEmpty());
    }

    void changesInTheShownFolderReload()
    {
        QTemporaryDir dir;
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(fileUrl(dir.path()));
        QVERIFY(waitLoaded(model));

        // The first file may be made only once the folder is being watched, or its change would go
        // unnoticed.
        QTRY_VERIFY(model.isWatching());
        touch(dir.path() + "/new file");
        QTRY_COMPARE(names(model.items()), QStringList{"new file"});

        // Not while an item is being renamed in place; the next change after that reloads.
        model.view().setRenaming(fileUrl(dir.path() + "/new file"));
        QSignalSpy loading(&model, &FilesModel::loadingChanged);
        // A second watcher proves that the change was really reported while the rename was on.
        // Without it, the zero count below could simply mean that the news had not come yet.
        FolderWatcher witness(m_services.clock);
        QVERIFY(watched(witness, dir.path()));
        QSignalSpy witnessed(&witness, &FolderWatcher::changed);
        touch(dir.path() + "/second");
        QVERIFY(witnessed.wait(OrvoTest::kWaitMs));
        QCoreApplication::processEvents();
        QCOMPARE(loading.count(), 0);
        QCOMPARE(model.items().size(), 1);
        // After the rename ends, one more change brings in everything missed: new file, second and
        // third make the three items.
        model.view().setRenaming(QUrl());
        touch(dir.path() + "/third");
        QTRY_COMPARE(model.items().size(), 3);
    }

    void tagViewListsTheTaggedFiles()
    {
        QTemporaryDir dir;
        touch(dir.path() + "/b tagged");
        touch(dir.path() + "/a tagged");
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(fileUrl(dir.path()));
        QVERIFY(waitLoaded(model));
        // The callback refers to dir by reference. That holds because dir is declared before the
        // model and so is destroyed after it.
        model.setTaggedFiles([&](const QString &tag) {
            if (tag != "Work")
                return QList<QUrl>();
            // The list is deliberately out of order and names a file that does not exist. The view
            // must sort it and leave the missing file out.
            return QList<QUrl>{fileUrl(dir.path() + "/b tagged"), fileUrl(dir.path() + "/gone"),
                fileUrl(dir.path() + "/a tagged")};
        });
        model.goTo(fileUrl(AppPaths::tagsRoot().toLocalFile() + "/Work"));
        // The tag is known as soon as goTo returns; only the items have to be waited for.
        QCOMPARE(model.tagView(), QString("Work"));
        QVERIFY(waitLoaded(model));
        QCOMPARE(names(model.items()), QStringList({"a tagged", "b tagged"}));

        // The last real folder stays watched, but its changes no longer reload.
        QSignalSpy loading(&model, &FilesModel::loadingChanged);
        // The witness confirms that the change in the real folder was reported, so the absence of
        // a reload is the model's decision and not a late signal.
        FolderWatcher witness(m_services.clock);
        QVERIFY(watched(witness, dir.path()));
        QSignalSpy witnessed(&witness, &FolderWatcher::changed);
        touch(dir.path() + "/c");
        QVERIFY(witnessed.wait(OrvoTest::kWaitMs));
        QCoreApplication::processEvents();
        QCOMPARE(loading.count(), 0);
        QVERIFY(!FilesModel(FilesModel::Lister{}, m_services).tagView());
    }

    void applicationsFolder()
    {
        FilesModel model(FilesModel::Lister{}, m_services);
        QVERIFY(waitLoaded(model));
        model.goTo(AppPaths::applications());
        // The entries are at hand without a worker, so the model is not loading even directly
        // after goTo.
        QVERIFY(!model.loading());
        QCOMPARE(names(model.items()),
            QStringList({"Bazaro", "Explorer", "Files", "Music", "Settings", "Text Editor"}));
        for (const FileItem &item : model.items()) {
            // An app entry counts as a package and not as a folder, and it has neither a size nor
            // a modification time, since no file stands behind it.
            QVERIFY(item.isPackage && !item.isDirectory);
            QCOMPARE(item.kind, QString("Application"));
            QVERIFY(!item.size && !item.modified);
        }
        // Spaces and tabs around the text are dropped and case is ignored, so this searches for
        // mus and finds Music.
        model.setSearch("  mUS\t");
        QCOMPARE(names(model.visibleItems()), QStringList{"Music"});
    }

    void searchTextFiltersByName()
    {
        QTemporaryDir dir;
        for (const char *name : {"Report.txt", "notes", "REPORT old"})
            touch(dir.path() + "/" + name);
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(fileUrl(dir.path()));
        QVERIFY(waitLoaded(model));
        // Both spellings of report match and notes does not. REPORT old comes first because the
        // names are equal up to the seventh character, where a space sorts before a dot.
        model.setSearch(" report ");
        QCOMPARE(names(model.visibleItems()), QStringList({"REPORT old", "Report.txt"}));
        QCOMPARE(model.visibleItemsModel()->rowCount(), 2);
        // A line break is not trimmed like a space or a tab. It stays part of the search text, and
        // no name contains it.
        model.setSearch("report\n");
        QVERIFY(model.visibleItems().isEmpty());
    }

    void rangeSelection_data()
    {
        QTest::addColumn<QString>("anchor");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QStringList>("selected");
        // A usable anchor stays where it is, so a further click extends from the same row. Without
        // one, the clicked item alone is selected and becomes the new anchor.
        QTest::addColumn<QString>("anchorAfter");
        QTest::newRow("downwards") << "b" << "d" << QStringList{"b", "c", "d"} << "b";
        QTest::newRow("upwards, inclusive") << "d" << "b" << QStringList{"b", "c", "d"} << "d";
        QTest::newRow("no anchor") << "" << "c" << QStringList{"c"} << "c";
        QTest::newRow("anchor not visible") << "gone" << "c" << QStringList{"c"} << "c";
    }

    void rangeSelection()
    {
        QFETCH(QString, anchor);
        QFETCH(QString, clicked);
        QFETCH(QStringList, selected);
        QFETCH(QString, anchorAfter);
        QTemporaryDir dir;
        for (const char *name : {"a", "b", "c", "d", "e"})
            touch(dir.path() + "/" + name);
        const auto url = [&](const QString &name) { return fileUrl(dir.path() + "/" + name); };
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(fileUrl(dir.path()));
        QVERIFY(waitLoaded(model));
        // The anchor named gone is a proper URL, but no such file is in the folder, so it cannot
        // mark one end of a range.
        model.view().setSelectionAnchor(anchor.isEmpty() ? QUrl() : url(anchor));
        model.selectRange(url(clicked));
        QSet<QUrl> expected;
        for (const QString &name : selected)
            expected.insert(url(name));
        QCOMPARE(model.selection(), expected);
        QCOMPARE(model.view().selectionAnchor(), url(anchorAfter));
    }

    void viewModePreference_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<FilesViewState::ViewMode>("mode");
        QTest::newRow("list") << QVariant("list") << FilesViewState::ViewMode::list;
        QTest::newRow("icons") << QVariant("icons") << FilesViewState::ViewMode::icons;
        // Anything but a known mode, be it an unknown word, a number or no value at all, falls
        // back to icons.
        QTest::newRow("unknown") << QVariant("columns") << FilesViewState::ViewMode::icons;
        QTest::newRow("wrong type") << QVariant(qint64(1)) << FilesViewState::ViewMode::icons;
        QTest::newRow("none") << QVariant() << FilesViewState::ViewMode::icons;
    }

    void viewModePreference()
    {
        QFETCH(QVariant, stored);
        QFETCH(FilesViewState::ViewMode, mode);
        // An invalid variant stands for a key that was not stored, so nothing is written. The
        // value must be in place before the model is made, since it is read then.
        if (stored.isValid())
            m_services.defaults.set("files.viewMode", stored);
        FilesModel model(FilesModel::Lister{}, m_services);
        QCOMPARE(model.view().viewMode(), mode);

        // Assigning the same mode still writes the key, without notifying.
        m_services.defaults.remove("files.viewMode");
        QSignalSpy changed(&model.view(), &FilesViewState::viewModeChanged);
        model.view().setViewMode(mode);
        QCOMPARE(changed.count(), 0);
        // The key was removed just before, so finding it again proves that setting an unchanged
        // mode writes it.
        QCOMPARE(m_services.defaults.stringValue("files.viewMode"),
            mode == FilesViewState::ViewMode::list ? QString("list") : QString("icons"));
    }

    void hiddenPlacesPreference()
    {
        m_services.defaults.set("files.hiddenPlaces", QVariantList{"/a", "/b"});
        QCOMPARE(FilesModel(FilesModel::Lister{}, m_services).view().hiddenPlaces(), QSet<QString>({"/a", "/b"}));
        // One member that is not text voids the whole list: /a is not kept either, and no place is
        // hidden.
        m_services.defaults.set("files.hiddenPlaces", QVariantList{"/a", qint64(3)});
        QVERIFY(FilesModel(FilesModel::Lister{}, m_services).view().hiddenPlaces().isEmpty());

        FilesModel model(FilesModel::Lister{}, m_services);
        model.view().setHiddenPlaces({"/c"});
        // The new set is in the preferences as soon as setHiddenPlaces returns, in place of the
        // mixed list stored above.
        QCOMPARE(m_services.defaults.stringArrayValue("files.hiddenPlaces"), QStringList{"/c"});
    }

    void putBackRecord_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("inTrash");
        QTest::addColumn<int>("count");
        QTest::newRow("valid") << QByteArray(R"({"a.txt": "/x/a.txt", "b": "/y/b"})") << QStringList{"a.txt", "b"} << 2;
        QTest::newRow("damaged") << QByteArray(R"({"a.txt": )") << QStringList{"a.txt"} << 0;
        // Here the damage is limited to the member it affects: b is a number and c is null, so
        // both are dropped, while a.txt and d remain, which makes 2.
        QTest::newRow("one member no text") << QByteArray(R"({"a.txt": "/x", "b": 3, "c": null, "d": "/y"})")
                                            << QStringList{"a.txt", "b", "c", "d"} << 2;
        // This is valid JSON, but the record has to be an object, so an array yields no entries.
        QTest::newRow("an array") << QByteArray(R"(["a"])") << QStringList{"a"} << 0;
    }

    void putBackRecord()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, inTrash);
        QFETCH(int, count);
        // The Trash readings of earlier models write the record too; they are over before this one
        // is written. Its records are of items that are in the Trash, so this model's own reading,
        // which drops records of items that are gone, keeps them.
        QTRY_VERIFY(std::none_of(m_services.operations.begin(), m_services.operations.end(),
                                 [](const auto &operations) { return operations->operationsPending(); }));
        const QString trash = AppPaths::trashFolder().toLocalFile();
        QDir().mkpath(trash);
        for (const QString &name : inTrash)
            touch(trash + "/" + name);
        // The Trash belongs to the private disk that all these tests use, so the files must go
        // even when a check fails and returns early.
        const auto cleanUp = qScopeGuard([&] {
            for (const QString &name : inTrash)
                QFile::remove(trash + "/" + name);
        });
        QDir().mkpath(AppPaths::supportDir());
        QFile file(AppPaths::trashIndexPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(json);
        // Closing the file writes out what is buffered, so that the model below reads the whole
        // record.
        file.close();
        // The record is read while the model is constructed: the count is taken from a temporary
        // model without any waiting.
        QCOMPARE(FilesModel(FilesModel::Lister{}, m_services).operations().trashOrigins().size(), count);
    }

    // A name holding NUL would reach the host cut short there, renaming to the part before it.
    void renameRefusesANameHoldingNul()
    {
        QTemporaryDir dir;
        touch(dir.path() + "/report.txt");
        FilesModel model(FilesModel::Lister{}, m_services);
        // The name is joined from pieces because a NUL inside a plain string literal would end the
        // text there and the rest would be lost.
        model.rename(*FileListing::item(HostDisk(), fileUrl(dir.path() + "/report.txt")), QString("new") + QChar(0) + "name.txt");
        // Waiting until no operation is pending ensures that a rename, had one been started, would
        // show in the folder by now.
        QTRY_VERIFY(!model.operations().operationsPending());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"report.txt"});
    }

    // Opening

    void openingDecidesByKind()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        // A folder with a text file's suffix shows whether the kind of the entry is considered
        // before its name.
        QDir().mkdir(root + "/folder.txt");
        for (const char *name : {"REPORT.TXT", "notes.rtf", "paper.pdf", "README"})
            touch(root + "/" + name);
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(fileUrl(root));
        QVERIFY(waitLoaded(model));
        QSignalSpy text(&model.operations(), &FileOperations::textDocumentOpenRequested);
        // Dereferences the optional directly, so the name passed in must exist in the folder.
        const auto item = [&](const QString &name) { return *FileListing::item(HostDisk(), fileUrl(root + "/" + name)); };

        // The suffix is matched without regard to case, and rtf counts as text too. Both requests
        // are out by the time open() returns, and the folder on show stays the same.
        model.operations().open(item("REPORT.TXT"));
        model.operations().open(item("notes.rtf"));
        QCOMPARE(text.count(), 2);
        QCOMPARE(text.at(0).at(0).toUrl(), fileUrl(root + "/REPORT.TXT"));
        QCOMPARE(model.current(), fileUrl(root));

        // Whether a file is an alias is read on a worker first.
        for (const char *previewed : {"paper.pdf", "README"}) {
            model.operations().open(item(previewed));
            QTRY_COMPARE(model.view().preview(), item(previewed));
        }
        QCOMPARE(text.count(), 2);

        // Being a folder outweighs the .txt suffix: the model navigates into it, and no further
        // text document is requested.
        model.operations().open(item("folder.txt"));
        QCOMPARE(model.current(), fileUrl(root + "/folder.txt"));
        QCOMPARE(text.count(), 2);
    }

    void openingAliases()
    {
        QTemporaryDir dir;
        // The temporary folder may itself be reached through a link. Alias targets come back
        // resolved, so the expected paths must start from the canonical root or they would not
        // compare equal.
        const QString root = QFileInfo(dir.path()).canonicalFilePath();
        QDir().mkpath(root + "/Originals/Inner");
        touch(root + "/Originals/letter.pdf");
        QDir().mkdir(root + "/Aliases");
        // QFile::link takes the target first and the name of the link second. The target need not
        // exist, which is what makes the broken alias and the loop below possible.
        QFile::link(root + "/Originals/Inner", root + "/Aliases/to folder");
        QFile::link(root + "/Originals/letter.pdf", root + "/Aliases/to file");
        QFile::link(root + "/Originals/missing", root + "/Aliases/broken");
        // Each of the two links leads to the other, so following them reaches no file and must end
        // in the same message as a missing original.
        QFile::link(root + "/Aliases/loop2", root + "/Aliases/loop1");
        QFile::link(root + "/Aliases/loop1", root + "/Aliases/loop2");

        FilesModel model(FilesModel::Lister{}, m_services);
        const QUrl aliases = fileUrl(root + "/Aliases");
        model.goTo(aliases);
        QVERIFY(waitLoaded(model));
        const auto item = [&](const QString &name) { return *FileListing::item(HostDisk(), fileUrl(root + "/Aliases/" + name)); };

        // Where an alias leads is read on a worker; the model follows when it is known.
        model.operations().open(item("to folder"));
        QTRY_COMPARE(model.current(), fileUrl(root + "/Originals/Inner"));
        model.back();
        QCOMPARE(model.current(), aliases);

        // An alias to a file leads to the folder of the original and selects it there, rather than
        // previewing the file.
        model.operations().open(item("to file"));
        QTRY_COMPARE(model.current(), fileUrl(root + "/Originals"));
        QCOMPARE(model.selection(), QSet<QUrl>{fileUrl(root + "/Originals/letter.pdf")});
        model.back();
        QCOMPARE(model.current(), aliases);

        for (const char *name : {"broken", "loop1"}) {
            // The request of the previous pass has to be cleared, or the wait below would be
            // satisfied by it at once.
            m_services.confirm.setRequest(std::nullopt);
            model.operations().open(item(name));
            QTRY_VERIFY(m_services.confirm.request());
            QCOMPARE(model.current(), aliases);
            QVERIFY(!model.view().preview());
            const auto &told = m_services.confirm.request();
            QVERIFY(told);
            // The title names the alias that was opened, not the target it could not reach.
            QCOMPARE(told->title, QString("The alias “%1” can’t be opened").arg(name));
            QCOMPARE(told->message, QString("The original item can’t be found."));
            QCOMPARE(told->confirm, QString("OK"));
            QCOMPARE(told->icon, QString("info"));
            QVERIFY(!told->cancellable);
        }
    }

    void openingAnAppEntryOpensItsWindow()
    {
        FilesModel model(FilesModel::Lister{}, m_services);
        QVERIFY(waitLoaded(model));
        QSignalSpy opened(&model.operations(), &FileOperations::appOpenRequested);
        const QUrl before = model.current();
        // The request goes out before open() returns, and the folder on show and the preview are
        // left alone.
        model.operations().open(FileItem::appEntry(AppID::music));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.at(0).at(0).value<AppID>(), AppID::music);
        QCOMPARE(model.current(), before);
        QVERIFY(!model.view().preview());
    }

    void revealShowsTheItemInFiles()
    {
        FilesModel model(FilesModel::Lister{}, m_services);
        QSignalSpy opened(&model.operations(), &FileOperations::appOpenRequested);
        const QUrl target = fileUrl(AppPaths::documents().toLocalFile() + "/report.pdf");
        // The folder and the selection are both set when reveal() returns, before the listing is
        // in, so the target can be selected before its row exists. Home stays on the trail, and
        // the window of Files is requested as well.
        model.reveal(target);
        QCOMPARE(model.current(), AppPaths::documents());
        QCOMPARE(model.selection(), QSet<QUrl>{target});
        QVERIFY(model.canGoBack());
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.at(0).at(0).value<AppID>(), AppID::files);
    }

    // The list model the views show

    void reachableFromQml()
    {
        TestServices services;
        QQmlComponent component(&services.engine());
        component.setData(R"(
            import QtQuick
            import OrvoOS
            QtObject {
                property string shown: FilesModel.current
                property int rows: FilesModel.visibleItems.count
                property string mode: FilesView.viewMode
                property string first: FilesModel.visibleItems.get(0).name
            })", QUrl());
        // create() hands ownership to the caller and returns null when the text does not compile,
        // in which case errorString() says why. Only the current folder and the view mode are
        // compared; the number of rows depends on the home listing, which is not waited for.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("shown").toUrl(), services.root().files().current());
        QCOMPARE(object->property("mode").toString(), QString("icons"));
    }

    // Rows both lists share keep their place: each run of removed or inserted rows is one signal,
    // in row order, and changed values follow as data changes. Shared rows out of order, or more
    // runs than views take one by one, make a reset.
    void listModelMerges_data()
    {
        QTest::addColumn<QStringList>("before"); // row paths; "path!" is the same row with a new value
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("told"); // "-first,last", "+first,last", "~first,last", "reset"
        // Splitting at the empty string also gives empty parts at both ends, which are skipped:
        // abf becomes a, b, f.
        const auto ids = [](const QString &letters) { return letters.split("", Qt::SkipEmptyParts); };
        QTest::newRow("a run removed") << ids("abcdef") << ids("abf") << QStringList{"-2,4"};
        // Each row number counts the rows as they stand after the signals before it. Removing b at
        // 1 leaves acdef, so d is now at 2; removing it leaves acef, and f is at 3.
        QTest::newRow("every other removed") << ids("abcdef") << ids("ace") << QStringList({"-1,1", "-2,2", "-3,3"});
        // The same holds for insertions: b goes in at 1 to give abce, d at 3 to give abcde, and f
        // at 5.
        QTest::newRow("runs inserted") << ids("ace") << ids("abcdef") << QStringList({"+1,1", "+3,3", "+5,5"});
        // Row a goes and x takes its place at 0, then e is added at 4. The new value of c is told
        // last, at row 2, its place in the finished list.
        QTest::newRow("mixed") << ids("abcd") << QStringList({"x", "b", "c!", "d", "e"})
                               << QStringList({"-0,0", "+0,0", "+4,4", "~2,2"});
        QTest::newRow("values only") << ids("abc") << QStringList({"a!", "b!", "c"}) << QStringList{"~0,1"};
        // Two rows share the name x in different folders. Only the first goes, so rows have to be
        // matched by their URL and not by their name.
        QTest::newRow("one name in two folders") << QStringList({"a/x", "b/x", "c/y"}) << QStringList({"b/x", "c/y!"})
                                                 << QStringList({"-0,0", "~1,1"});
        QTest::newRow("shared rows reordered") << ids("abc") << ids("cab") << QStringList{"reset"};
        QTest::newRow("nothing shared") << ids("ab") << ids("cd") << QStringList{"reset"};
        QStringList many;
        QStringList kept;
        // Keeping just the odd numbers removes every other row, so no two removed rows are
        // neighbours. Out of 2 * (kMaxRuns + 1) rows that makes kMaxRuns + 1 runs, one more than
        // the limit.
        for (int i = 0; i < 2 * (FileListModel::kMaxRuns + 1); ++i) {
            many << QString::number(i);
            if (i % 2 == 1)
                kept << QString::number(i);
        }
        QTest::newRow("more runs than views take one by one") << many << kept << QStringList{"reset"};
    }

    void listModelMerges()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QStringList, told);
        const auto itemsOf = [](const QStringList &ids) {
            QList<FileItem> items;
            for (const QString &id : ids) {
                FileItem item;
                // The mark is taken off the path but sets the size to 1, so c and c! share a URL
                // and differ in value.
                const QString path = "/rows/" + QString(id).remove('!');
                item.url = fileUrl(path);
                item.name = path.mid(path.lastIndexOf('/') + 1);
                item.size = id.endsWith('!') ? 1 : 0;
                items.append(item);
            }
            return items;
        };
        const HostDisk disk;
        FileListModel rows(disk);
        // The first list is set before any connection is made, so only the change to the second
        // list is recorded.
        rows.setItems(itemsOf(before));
        // The tester checks the model's structure at every signal and fails the test if, say, the
        // announced rows and the row count disagree.
        QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QStringList seen;
        const auto range = [](const QString &kind, int first, int last) {
            return kind + QString("%1,%2").arg(first).arg(last);
        };
        connect(&rows, &QAbstractItemModel::rowsRemoved, this,
            [&](const QModelIndex &, int first, int last) { seen << range("-", first, last); });
        connect(&rows, &QAbstractItemModel::rowsInserted, this,
            [&](const QModelIndex &, int first, int last) { seen << range("+", first, last); });
        connect(&rows, &QAbstractItemModel::dataChanged, this,
            [&](const QModelIndex &first, const QModelIndex &last) { seen << range("~", first.row(), last.row()); });
        connect(&rows, &QAbstractItemModel::modelReset, this, [&] { seen << "reset"; });
        rows.setItems(itemsOf(after));
        QCOMPARE(seen, told);
        // Whether the change was merged or made by a reset, the rows must end up equal to the new
        // list.
        QCOMPARE(rows.items(), itemsOf(after));
        for (int row = 0; row < after.size(); ++row)
            QCOMPARE(rows.data(rows.index(row), FileListModel::SizeRole), QVariant(qint64(after.at(row).endsWith('!'))));
    }

    // A listing leaves kinds to the rows shown: a row's kind is typed on a worker when a view
    // first asks, and the row tells when it is in.
    void kindsAreTypedWhenShown()
    {
        QTemporaryDir dir;
        touch(dir.path() + "/notes.txt");
        QDir().mkdir(dir.path() + "/folder");
        // A plain listing leaves the kind empty, even for items that have one.
        QVERIFY(FileListing::list(HostDisk(), fileUrl(dir.path())).items.first().kind.isEmpty());
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(fileUrl(dir.path()));
        QVERIFY(waitLoaded(model));
        FileListModel *rows = model.visibleItemsModel();
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        // Row 1 is notes.txt, since folder sorts before it. This first request starts the typing
        // and returns nothing yet; the get() after it comes while that is under way and must not
        // lead to a second signal.
        QVERIFY(rows->data(rows->index(1), FileListModel::KindRole).toString().isEmpty());
        QVERIFY(rows->get(1).kind.isEmpty());
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
        // The third argument of dataChanged lists the roles that changed, so views can refresh the
        // kind alone.
        QVERIFY(changed.first().at(2).value<QList<int>>().contains(FileListModel::KindRole));
        // Unlike a listing, a look at a single item fills in its kind straight away, which gives
        // the value to expect.
        const QString kind = FileListing::item(HostDisk(), fileUrl(dir.path() + "/notes.txt"))->kind;
        QCOMPARE(rows->data(rows->index(1), FileListModel::KindRole).toString(), kind);
        QCOMPARE(rows->get(1).kind, kind);
        QCOMPARE(rows->data(rows->index(1), FileListModel::ItemRole).value<FileItem>().kind, kind);
    }

    void listModelEditsRowsInPlace()
    {
        QTemporaryDir dir;
        for (const char *name : {"b", "d", "f"})
            touch(dir.path() + "/" + name);
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(fileUrl(dir.path()));
        QVERIFY(waitLoaded(model));
        FileListModel *rows = model.visibleItemsModel();
        QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);

        QTRY_VERIFY(model.isWatching());
        // These changes may arrive in one listing or in several, so the signals are checked by
        // their minimum. The new rows a and e are not neighbours, since b lies between them, so
        // they take at least two insertions.
        QFile::remove(dir.path() + "/d");
        touch(dir.path() + "/a");
        touch(dir.path() + "/e");
        QTRY_COMPARE(names(rows->items()), QStringList({"a", "b", "e", "f"}));
        QCOMPARE(reset.count(), 0);
        QVERIFY(inserted.count() >= 2 && removed.count() >= 1);

        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        model.setSelection({fileUrl(dir.path() + "/e")});
        // Selecting an item touches its own row only: with a, b, e, f on show, e is row 2.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 2);
        QVERIFY(rows->data(rows->index(2), FileListModel::SelectedRole).toBool());
        QCOMPARE(rows->data(rows->index(0), FileListModel::NameRole).toString(), QString("a"));
        QVERIFY(!rows->data(rows->index(0), FileListModel::IconNameRole).toString().isEmpty());
    }
};

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
ORVO_TEST_MAIN(TestFiles)
#include "tst_files.moc"
