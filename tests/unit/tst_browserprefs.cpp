/*
 * Checks the browser preferences through a real key-value store: a test seeds keys or calls
 * setters, then compares what BrowserPrefs reports or what the store holds. Slots ending in _data
 * fill a table, and Qt Test runs the slot of the same name once for each row. BrowserPrefs goes on
 * reading and writing the store after construction, so a test declares its Store first and lets it
 * outlive the preferences. The last test needs no store and checks how a search engine turns a
 * query into an address.
 */
#include "Model/Browser/BrowserPrefs.h"
#include "Model/Browser/SearchEngine.h"
#include "Model/Files/FilesModel.h"
#include "Platform/AppPaths.h"
#include "Platform/HostDisk.h"
#include "Platform/UserDefaults.h"

#include "TestMain.h"

#include <QDir>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>

class BrowserPrefsTest : public QObject
{
    Q_OBJECT

private:
    // The order of the members matters. UserDefaults is built from a path inside dir and from
    // clock, so both must be declared above it; destruction runs the other way, so the temporary
    // directory is removed after the store that has its file there. A new directory holds no
    // defaults.json, so a test starts with no saved values.
    struct Store
    {
        QTemporaryDir dir;
        SystemClock clock;
        UserDefaults defaults{dir.filePath("defaults.json"), clock};
        HostDisk disk;
    };

private Q_SLOTS:
    void aFreshStoreGivesTheDefaults()
    {
        Store store;
        BrowserPrefs prefs(store.defaults, store.disk, AppPaths::sandboxRoot().toLocalFile(), AppPaths::downloads().toLocalFile());
        QCOMPARE(prefs.search()->searchEngine(), SearchEngine::google);
        // No private engine is a state of its own, distinct from the normal engine's default. In
        // the store it is written as an empty string, which the test for setters below checks.
        QCOMPARE(prefs.search()->privateSearchEngine(), std::nullopt);
        QVERIFY(!prefs.tabs()->appendNewTabs());
        QVERIFY(prefs.privacy()->saveHistory());
        QVERIFY(!prefs.showHomeButton());
        QVERIFY(prefs.showDownloadsOnStart());
        QVERIFY(prefs.homePage().isEmpty());
        // This single built-in favourite is also what a stored value that is not a list falls back
        // to, so favouritesKeepTheirGoodElements expects the same name.
        QCOMPARE(prefs.favorites().size(), 1);
        QCOMPARE(prefs.favorites().first().name, QStringLiteral("OrvoOS"));
        QCOMPARE(prefs.newWindowsOpenWith(), OpenWith::favorites);
        QCOMPARE(prefs.newTabsOpenWith(), OpenWith::favorites);
        QCOMPARE(prefs.tabs()->externalLinks(), ExternalLinks::newTab);
        QVERIFY(prefs.privacy()->blockPopups());
        QVERIFY(!prefs.showFullAddress());
        QCOMPARE(prefs.defaultZoom(), 1.0);
        QCOMPARE(prefs.downloadFolder(), QStringLiteral("Downloads"));
        QVERIFY(!prefs.privacy()->clearHistoryOnQuit());
        // Reading writes nothing.
        QVERIFY(!store.defaults.contains("browser.engine"));
    }

    // A row holds a key, the raw value put under it, the property to read and the value expected
    // there. The keys are not equally strict about types, so a change to a shared conversion has
    // to be checked against each group of rows.
    void storedValuesOfTheWrongKindReadAsDefaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("read");
        // Engine names match by exact case: "Bing" is not "bing", so the read gives the default,
        // google.
        QTest::newRow("engine in other capitals") << "browser.engine" << QVariant("Bing") << "search.searchEngine" << QVariant("google");
        QTest::newRow("engine") << "browser.engine" << QVariant("duckDuckGo") << "search.searchEngine" << QVariant("duckDuckGo");
        QTest::newRow("no private engine") << "browser.privateEngine" << QVariant("") << "search.privateSearchEngine" << QVariant("");
        // The text "false" is not taken as a boolean for this key, so the default, true, stands.
        // Only the real boolean in the next row turns history off.
        QTest::newRow("history as text") << "browser.saveHistory" << QVariant("false") << "privacy.saveHistory" << QVariant(true);
        QTest::newRow("history off") << "browser.saveHistory" << QVariant(false) << "privacy.saveHistory" << QVariant(false);
        // This key accepts more: the text "YES" and the integer 1 both turn it on, although its
        // default is off.
        QTest::newRow("append as text yes") << "browser.appendNewTabs" << QVariant("YES") << "tabs.appendNewTabs" << QVariant(true);
        QTest::newRow("append as number") << "browser.appendNewTabs" << QVariant(qint64(1)) << "tabs.appendNewTabs" << QVariant(true);
        QTest::newRow("home button as text no") << "browser.showHomeButton" << QVariant("no") << "showHomeButton" << QVariant(false);
        QTest::newRow("popups as number") << "browser.blockPopups" << QVariant(qint64(0)) << "privacy.blockPopups" << QVariant(true);
        QTest::newRow("zoom as text") << "browser.zoom" << QVariant("2") << "defaultZoom" << QVariant(1.0);
        QTest::newRow("zoom as integer") << "browser.zoom" << QVariant(qint64(2)) << "defaultZoom" << QVariant(2.0);
        // The preference hands back 50.0 without limiting it. The limit is applied when a new tab
        // takes the value as its zoom, where 50.0 becomes 3.0.
        QTest::newRow("zoom stored as is") << "browser.zoom" << QVariant(50.0) << "defaultZoom" << QVariant(50.0);
        QTest::newRow("external other") << "browser.external" << QVariant("CurrentTab") << "tabs.externalLinks" << QVariant("newTab");
        QTest::newRow("new windows") << "browser.newWindows" << QVariant("empty") << "newWindowsOpenWith" << QVariant("empty");
        QTest::newRow("new tabs unknown") << "browser.newTabs" << QVariant("blank") << "newTabsOpenWith" << QVariant("favorites");
        QTest::newRow("home as number") << "browser.home" << QVariant(qint64(3)) << "homePage" << QVariant("");
    }

    void storedValuesOfTheWrongKindReadAsDefaults()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QString, property);
        QFETCH(QVariant, read);
        Store store;
        // The value must be stored before BrowserPrefs is built, because nothing here calls
        // reload() and construction is what picks it up.
        store.defaults.set(key, stored);
        BrowserPrefs prefs(store.defaults, store.disk, AppPaths::sandboxRoot().toLocalFile(), AppPaths::downloads().toLocalFile());
        // A property of a part is named by its path, as QML reads it.
        const QStringList path = property.split(u'.');
        const QObject *owner = &prefs;
        // Follows each path element but the last as a child object. "search.searchEngine" has two
        // elements, so the loop runs once and stops at the search part; "homePage" has one, so the
        // loop is skipped and the property is read from prefs itself.
        for (qsizetype i = 0; i + 1 < path.size(); ++i)
            owner = owner->property(path.at(i).toUtf8()).value<QObject *>();
        QCOMPARE(owner->property(path.constLast().toUtf8()), read);
    }

    void favouritesKeepTheirGoodElements_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QStringList>("names");
        const QByteArray good = R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"A","url":"https://a.example"})";
        // A list that parses but is empty stays empty. It must not bring the built-in favourite
        // back, or someone who removed every favourite would find one again.
        QTest::newRow("empty list") << QByteArray("[]") << QStringList{};
        // The second element has no name and is dropped by itself, while "A" before it survives.
        // The two rows below are not lists at all, so there the whole value is replaced by the
        // default.
        QTest::newRow("one lacks a name") << "[" + good + R"(,{"id":"x","url":"https://b"}])" << QStringList{"A"};
        QTest::newRow("not a list") << QByteArray(R"({"a":1})") << QStringList{"OrvoOS"};
        QTest::newRow("garbage") << QByteArray("\x01\x02") << QStringList{"OrvoOS"};
    }

    void favouritesKeepTheirGoodElements()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QStringList, names);
        Store store;
        store.defaults.set("browser.favorites", stored);
        BrowserPrefs prefs(store.defaults, store.disk, AppPaths::sandboxRoot().toLocalFile(), AppPaths::downloads().toLocalFile());
        QStringList read;
        for (const Favorite &f : prefs.favorites())
            read << f.name;
        QCOMPARE(read, names);
    }

    void settingWritesEveryKeyButNotifiesOnlyOnChange()
    {
        Store store;
        BrowserPrefs prefs(store.defaults, store.disk, AppPaths::sandboxRoot().toLocalFile(), AppPaths::downloads().toLocalFile());
        QSignalSpy changed(prefs.privacy(), &PrivacyPrefs::blockPopupsChanged);
        // Blocking is on by default, so this sets the value it already has: no signal, yet the
        // write still happens. It covers the other keys too, which is why the engine and the
        // favourites are found in the store afterwards.
        prefs.privacy()->setBlockPopups(true);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(store.defaults.stringValue("browser.engine"), std::optional<QString>("google"));
        QCOMPARE(store.defaults.stringValue("browser.privateEngine"), std::optional<QString>(""));
        QVERIFY(store.defaults.dataValue("browser.favorites"));
        prefs.privacy()->setBlockPopups(false);
        QCOMPARE(changed.count(), 1);
        // A second object over the same store shows that the values were really saved. It gets
        // empty folder paths because no download folder is resolved here.
        BrowserPrefs again(store.defaults, store.disk, {}, {});
        QVERIFY(!again.privacy()->blockPopups());
        QCOMPARE(again.favorites(), prefs.favorites());
    }

    void reloadTakesSyncedKeysButNotTheDownloadFolder()
    {
        Store store;
        BrowserPrefs prefs(store.defaults, store.disk, AppPaths::sandboxRoot().toLocalFile(), AppPaths::downloads().toLocalFile());
        prefs.setDownloadFolder("Mine");
        // These two keys change behind the back of prefs, as a sync would do it. Nothing is
        // noticed until reload(), so the spy can still be attached after the writes and count
        // exactly one change.
        store.defaults.set("browser.engine", QStringLiteral("bing"));
        store.defaults.set("browser.downloadFolder", QStringLiteral("Other"));
        QSignalSpy engine(prefs.search(), &SearchPrefs::searchEngineChanged);
        prefs.reload();
        QCOMPARE(prefs.search()->searchEngine(), SearchEngine::bing);
        QCOMPARE(engine.count(), 1);
        QCOMPARE(prefs.downloadFolder(), QStringLiteral("Mine"));
        // The store held "Other" just before the reload and holds "Mine" after it: the folder in
        // memory wins and is written back over the foreign value.
        QCOMPARE(store.defaults.stringValue("browser.downloadFolder"), std::optional<QString>("Mine"));
    }

    void theHomepageBecomesASafeAddress_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("url");
        QTest::newRow("blank") << "  \t" << "";
        QTest::newRow("bare host") << "  example.org " << "https://example.org";
        QTest::newRow("own scheme") << "http://example.org/x" << "http://example.org/x";
        QTest::newRow("scheme without slashes") << "mailto:a@b.c" << "https://mailto:a@b.c";
        QTest::newRow("script") << "javascript://x/%0Aalert(1)" << "";
        QTest::newRow("file") << "file:///etc/passwd" << "";
    }

    void theHomepageBecomesASafeAddress()
    {
        QFETCH(QString, home);
        QFETCH(QString, url);
        Store store;
        BrowserPrefs prefs(store.defaults, store.disk, AppPaths::sandboxRoot().toLocalFile(), AppPaths::downloads().toLocalFile());
        prefs.setHomePage(home);
        // A homepage that gives no address is turned into an empty QUrl, whose text is "", so such
        // rows can simply expect an empty string.
        QCOMPARE(prefs.homeURL().value_or(QUrl()).toString(), url);
    }

    void theDownloadFolderStaysOnThePrivateDisk_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("folder");
        QTest::newRow("nested") << "Documents/In" << "Documents/In";
        QTest::newRow("leading slash") << "/Documents/In" << "Documents/In";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("climbs out") << "../../etc" << "Downloads";
        QTest::newRow("missing") << "Nowhere" << "Downloads";
        QTest::newRow("a file") << "file.txt" << "Downloads";
        // The sibling's name is the root's own name plus "2", so its path begins with the root's
        // whole path. A bare comparison of text prefixes would take it for a folder inside.
        QTest::newRow("sibling named like the root") << "../" + QFileInfo(AppPaths::sandboxRoot().toLocalFile()).fileName() + "2"
                                                     << "Downloads";
        QTest::newRow("a link leading out") << "Out" << "Downloads";
        // The link's target, Documents/In, lies inside the root, so the setting is accepted. The
        // path keeps the link's own name and is not replaced by the target.
        QTest::newRow("a link leading back in") << "Back" << "Back";
    }

    void theDownloadFolderStaysOnThePrivateDisk()
    {
        QFETCH(QString, setting);
        QFETCH(QString, folder);
        const QString root = AppPaths::sandboxRoot().toLocalFile();
        // The setup runs again for each row. mkpath succeeds when the folder is already there, and
        // the result of link is ignored, so a link left by an earlier row does not fail the test.
        QDir().mkpath(root + "/Documents/In");
        QDir().mkpath(root + "2");
        QFile file(root + "/file.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
        QFile::link(root + "2", root + "/Out");
        QFile::link(root + "/Documents/In", root + "/Back");
        Store store;
        BrowserPrefs prefs(store.defaults, store.disk, AppPaths::sandboxRoot().toLocalFile(), AppPaths::downloads().toLocalFile());
        prefs.setDownloadFolder(setting);
        // An empty setting means the root itself, so no slash may be added after it.
        const QString expected = folder.isEmpty() ? root : root + "/" + folder;
        QCOMPARE(prefs.downloadFolderPath(), expected);
    }

    void toggleFavoriteAddsAndRemovesByAddress()
    {
        Store store;
        BrowserPrefs prefs(store.defaults, store.disk, AppPaths::sandboxRoot().toLocalFile(), AppPaths::downloads().toLocalFile());
        prefs.setFavorites({});
        // With no name given, the host names the favourite. Parsing the address puts the host in
        // lower case, hence "example.org", while the stored address keeps its capital, as the next
        // two checks show.
        prefs.toggleFavorite("", "https://Example.org/x");
        QCOMPARE(prefs.favorites().last().name, QStringLiteral("example.org"));
        QVERIFY(prefs.isFavorite("https://Example.org/x"));
        QVERIFY(!prefs.isFavorite("https://example.org/x"));
        // The address alone decides: it is already a favourite, so this call removes it and the
        // name passed in plays no part.
        prefs.toggleFavorite("anything", "https://Example.org/x");
        QVERIFY(prefs.favorites().isEmpty());
        prefs.toggleFavorite("", "not an address");
        QCOMPARE(prefs.favorites().last().name, QStringLiteral("not an address"));
    }

    void searchAddressesEncodeTheText_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("url");
        QTest::newRow("spaces") << "google" << "a b" << "https://www.google.com/search?q=a%20b";
        // In a query a bare "+" can be read as a space and "&" starts the next parameter, so both
        // have to be encoded: "c++ & d" becomes c%2B%2B%20%26%20d.
        QTest::newRow("ampersand and plus") << "bing" << "c++ & d" << "https://www.bing.com/search?q=c%2B%2B%20%26%20d";
        QTest::newRow("non-ascii") << "duckDuckGo" << "grüß" << "https://duckduckgo.com/?q=gr%C3%BC%C3%9F";
        QTest::newRow("baidu key") << "baidu" << "x" << "https://www.baidu.com/s?wd=x";
        QTest::newRow("empty") << "google" << "" << "https://www.google.com/search?q=";
    }

    void searchAddressesEncodeTheText()
    {
        QFETCH(QString, engine);
        QFETCH(QString, query);
        QFETCH(QString, url);
        const auto found = SearchEngines::url(*SearchEngines::fromRaw(engine), query);
        QVERIFY(found);
        // FullyEncoded is needed because the default form of toString() decodes spaces and
        // non-ASCII letters, which would hide the encoding under test.
        QCOMPARE(found->toString(QUrl::FullyEncoded), url);
        QCOMPARE(SearchEngines::fromRaw("DuckDuckGo"), std::nullopt);
    }
};

ORVO_TEST_MAIN(BrowserPrefsTest)
#include "tst_browserprefs.moc"
