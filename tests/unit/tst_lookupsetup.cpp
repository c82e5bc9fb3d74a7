/*
 * Checks how the music lookup picks its web addresses and how its thread pool orders tasks and
 * lends its thread. The endpoint tests take a settings object, either the standard one or one read
 * from a stored map, and compare its fields and the addresses it agrees to build. The pool tests
 * use a pool of one thread, so a missing hand-over shows as a hang and a wrong priority as a wrong
 * order. Tasks write into the test's locals by reference, so waitForDone() has to come before the
 * results are read.
 */
#include "Model/Music/Lookup/Web/LookupPool.h"
#include "Model/Music/Lookup/Web/MusicWebEndpoints.h"
#include "Platform/UserDefaults.h"

#include "ManualClock.h"
#include "TestMain.h"

#include <QDir>
#include <QHash>
#include <QMutex>
#include <QSemaphore>
#include <QTemporaryDir>

#include <atomic>

class TestLookupSetup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void standardEndpoints();
    void settingsOverrideEndpoints();
    void addresses_data();
    void addresses();
    void nestedWaitsOnAOneThreadPool();
    void queuedTasksStartByPriority_data();
    void queuedTasksStartByPriority();
};

void TestLookupSetup::standardEndpoints()
{
    const MusicWebEndpoints endpoints = MusicWebEndpoints::standard();
    for (const QUrl &base : {endpoints.storeSearch, endpoints.musicBrainz, endpoints.coverArtArchive, endpoints.discogs,
                             endpoints.deezer, endpoints.audioDB, endpoints.lrclib, endpoints.netease,
                             endpoints.wordTimedLyrics, endpoints.translation})
        QCOMPARE(base.scheme(), QStringLiteral("https"));
    QCOMPARE(endpoints.userAgent(), QByteArray("OrvoOS-Music/1.0 ( " + endpoints.contact.toUtf8() + " )"));
}

void TestLookupSetup::settingsOverrideEndpoints()
{
    // Declared before the defaults that keep their file in it, so the folder is removed only after
    // they are destroyed.
    QTemporaryDir folder;
    ManualClock clock;
    UserDefaults defaults(QDir(folder.path()).filePath(QStringLiteral("defaults.json")), clock);
    defaults.set(QStringLiteral("music.lookupServices"),
                 QVariantMap{{QStringLiteral("musicBrainz"), QStringLiteral("http://127.0.0.1:9/mb")},
                             {QStringLiteral("discogsKey"), QStringLiteral("key-from-settings")},
                             {QStringLiteral("contact"), QStringLiteral("https://example.invalid/me")},
                             {QStringLiteral("deezer"), 42}});

    const MusicWebEndpoints endpoints = MusicWebEndpoints::fromSettings(defaults);

    QCOMPARE(endpoints.musicBrainz, QUrl(QStringLiteral("http://127.0.0.1:9/mb")));
    QCOMPARE(endpoints.discogsKey, QStringLiteral("key-from-settings"));
    QCOMPARE(endpoints.userAgent(), QByteArray("OrvoOS-Music/1.0 ( https://example.invalid/me )"));
    // The stored value is the number 42, not a string, so the standard address stays. storeSearch
    // is absent from the map and falls back the same way; one bad or missing entry does not undo
    // the others.
    QCOMPARE(endpoints.deezer, MusicWebEndpoints::standard().deezer);
    QCOMPARE(endpoints.storeSearch, MusicWebEndpoints::standard().storeSearch);
}

void TestLookupSetup::addresses_data()
{
    QTest::addColumn<QUrl>("base");
    QTest::addColumn<QString>("address");
    QTest::newRow("https") << QUrl(QStringLiteral("https://127.0.0.1:8443")) << QStringLiteral("https://127.0.0.1:8443/ws/2/x");
    // Test programs are confined to loopback addresses.
    QTest::newRow("a public host") << QUrl(QStringLiteral("https://musicbrainz.org")) << QString();
    // The base ends in a slash and the path begins with one, yet the result has a single slash,
    // and the base's own path stays in front.
    QTest::newRow("a base with a path") << QUrl(QStringLiteral("http://127.0.0.1:80/mb/")) << QStringLiteral("http://127.0.0.1:80/mb/ws/2/x");
    QTest::newRow("unset") << QUrl() << QString();
    QTest::newRow("another scheme") << QUrl(QStringLiteral("file:///tmp")) << QString();
}

void TestLookupSetup::addresses()
{
    QFETCH(QUrl, base);
    const std::optional<QUrl> address = MusicWebEndpoints::address(base, QStringLiteral("/ws/2/x"));
    // A refused base gives an empty optional, which becomes the null string that the refusing rows
    // expect.
    QTEST(address ? address->toString() : QString(), "address");
}

void TestLookupSetup::nestedWaitsOnAOneThreadPool()
{
    LookupPool pool(1);
    QSemaphore inner;
    std::atomic<bool> outerDone = false;
    // The outer task holds the pool's one thread while it waits for a task queued behind it. The
    // BlockingScope must exist before acquire(): it lets the pool run the inner task meanwhile,
    // and without it neither task could go on.
    pool.start([&] {
        pool.start([&] { inner.release(); });
        LookupPool::BlockingScope lent;
        inner.acquire();
        outerDone = true;
    });
    pool.waitForDone();
    QVERIFY(outerDone);
}

void TestLookupSetup::queuedTasksStartByPriority_data()
{
    // Tasks queued behind a busy thread, as "name:priority"; "a:utility>b" also starts b from
    // inside a, at a's priority.
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("the song being started passes the batch")
        << QStringList{"run1:utility", "run2:utility", "now:userInitiated"} << QStringList{"now", "run1", "run2"};
    QTest::newRow("equal priorities keep their order")
        << QStringList{"a:utility", "b:utility", "c:utility"} << QStringList{"a", "b", "c"};
    QTest::newRow("the next songs wait behind earlier batch work")
        << QStringList{"run:utility", "next:utility", "photo:standard"} << QStringList{"photo", "run", "next"};
    // The child is started without a priority and takes userInitiated from its parent, so it
    // passes photo, which was queued earlier at standard.
    QTest::newRow("a search started by the urgent lookup is as urgent")
        << QStringList{"photo:standard", "now:userInitiated>search"} << QStringList{"now", "search", "photo"};
    // Here the child inherits utility and joins the end of that level, behind later.
    QTest::newRow("a search started by the batch stays behind")
        << QStringList{"run:utility>search", "later:utility"} << QStringList{"run", "later", "search"};
}

void TestLookupSetup::queuedTasksStartByPriority()
{
    QFETCH(QStringList, queued);
    const QHash<QString, LookupPool::Priority> priorities{{"utility", LookupPool::Priority::utility},
                                                          {"standard", LookupPool::Priority::standard},
                                                          {"userInitiated", LookupPool::Priority::userInitiated}};
    LookupPool pool(1);
    QMutex mutex;
    QStringList order;
    // Runs on pool threads, hence the mutex around the shared list.
    const auto ran = [&](const QString &name) {
        QMutexLocker lock(&mutex);
        order.append(name);
    };
    QSemaphore busy;
    QSemaphore occupied;
    // Keeps the single thread occupied until the whole row is queued. The test waits for occupied
    // first; otherwise an entry could be picked before this task and the order would depend on
    // timing.
    pool.start([&] {
        occupied.release();
        busy.acquire();
    });
    occupied.acquire();
    for (const QString &entry : std::as_const(queued)) {
        // "now:userInitiated>search" splits into now, userInitiated and search; without a '>' the
        // child is empty.
        const QString name = entry.section(':', 0, 0);
        const QString priority = entry.section(':', 1).section('>', 0, 0);
        const QString child = entry.section('>', 1);
        QVERIFY(priorities.contains(priority));
        // Name and child are copied because the loop's variables are gone by the time the task
        // runs.
        pool.start([&, name, child] {
            ran(name);
            if (!child.isEmpty())
                pool.start([&, child] { ran(child); });
        }, priorities.value(priority));
    }
    // Released only after the last start(), so the pool chooses among all entries at once.
    busy.release();
    pool.waitForDone();
    QTEST(order, "order");
}

ORVO_TEST_MAIN(TestLookupSetup)
#include "tst_lookupsetup.moc"
