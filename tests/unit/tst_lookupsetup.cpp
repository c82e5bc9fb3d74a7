#include "Model/Music/Lookup/Web/LookupPool.h"
#include "Model/Music/Lookup/Web/MusicWebEndpoints.h"
#include "Platform/UserDefaults.h"

#include "ManualClock.h"
#include "TestMain.h"

#include <QDir>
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
};

void TestLookupSetup::standardEndpoints()
{
    const MusicWebEndpoints endpoints = MusicWebEndpoints::standard();
    for (const QUrl &base : {endpoints.storeSearch, endpoints.musicBrainz, endpoints.coverArtArchive, endpoints.discogs,
                             endpoints.deezer, endpoints.audioDB, endpoints.lrclib, endpoints.netease, endpoints.translation})
        QCOMPARE(base.scheme(), QStringLiteral("https"));
    QCOMPARE(endpoints.userAgent(), QByteArray("OrvoOS-Music/1.0 ( " + endpoints.contact.toUtf8() + " )"));
}

void TestLookupSetup::settingsOverrideEndpoints()
{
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
    QTest::newRow("a base with a path") << QUrl(QStringLiteral("http://127.0.0.1:80/mb/")) << QStringLiteral("http://127.0.0.1:80/mb/ws/2/x");
    QTest::newRow("unset") << QUrl() << QString();
    QTest::newRow("another scheme") << QUrl(QStringLiteral("file:///tmp")) << QString();
}

void TestLookupSetup::addresses()
{
    QFETCH(QUrl, base);
    const std::optional<QUrl> address = MusicWebEndpoints::address(base, QStringLiteral("/ws/2/x"));
    QTEST(address ? address->toString() : QString(), "address");
}

void TestLookupSetup::nestedWaitsOnAOneThreadPool()
{
    LookupPool pool(1);
    QSemaphore inner;
    std::atomic<bool> outerDone = false;
    pool.start([&] {
        pool.start([&] { inner.release(); });
        LookupPool::BlockingScope lent;
        inner.acquire();
        outerDone = true;
    });
    pool.waitForDone();
    QVERIFY(outerDone);
}

ORVO_TEST_MAIN(TestLookupSetup)
#include "tst_lookupsetup.moc"
