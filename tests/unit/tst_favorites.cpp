/*
 * Tests the browser's favourites from stored list to tile: the colour, initial and grid
 * arithmetic, the page that adds, edits, renames, opens and removes entries, the list model, and
 * the requests for site icons. BrowserPrefs holds the list; FavoritesPage changes it and
 * FavoritesListModel turns its changes into row signals. Tests that need preferences build a Store
 * and check the result in memory or by reading the file again. The icon test talks to a loopback
 * HTTP server that answers with the cookie it was sent.
 */
#include "Apps/Explorer/Favorites/FavoritesListModel.h"
#include "Apps/Explorer/Favorites/FavoritesPage.h"
#include "Apps/Explorer/Favorites/SiteTiles.h"
#include "Model/Browser/BrowserPrefs.h"
#include "Model/Browser/TouchIcons.h"
#include "Platform/AppPaths.h"
#include "Platform/HostDisk.h"
#include "Platform/UserDefaults.h"

#include "LoopbackHttpServer.h"
#include "TestMain.h"

#include <QAbstractItemModelTester>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

struct Store
{
    // Declared first so that it is destroyed last: the defaults file lies in this directory, and
    // defaults and prefs must be gone before the directory is removed. defaults also needs clock,
    // and prefs needs defaults and disk, so the order of the fields is also the order they have to
    // be built in.
    QTemporaryDir dir;
    SystemClock clock;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json")), clock};
    HostDisk disk;
    BrowserPrefs prefs{defaults, disk, AppPaths::sandboxRoot().toLocalFile(), AppPaths::downloads().toLocalFile()};

    // Starts from an empty list, whatever favourites fresh preferences may hold, so tests can
    // count entries and address them by row.
    Store() { prefs.setFavorites({}); }

    // Gives the id in the form the page's methods take, a UUID without braces. The row must exist,
    // and the id has to be fetched again after a change that moves rows.
    QString idOf(int row) const { return prefs.favorites().at(row).id.toString(QUuid::WithoutBraces); }
};

// Reads a favourite back from the file, as the next launch would.
QList<Favorite> reread(Store &store)
{
    // Changes may still be waiting in memory, so they are written out before the file is opened a
    // second time.
    store.defaults.flush();
    // A second set of defaults on the same path sees only what reached the file, so a value held
    // just in memory by the store makes the caller's comparison fail.
    UserDefaults again(store.dir.filePath(QStringLiteral("defaults.json")), store.clock);
    BrowserPrefs prefs(again, store.disk, AppPaths::sandboxRoot().toLocalFile(), AppPaths::downloads().toLocalFile());
    return prefs.favorites();
}

} // namespace

class FavoritesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows pin down the arithmetic: start at 0, multiply by 31 and add the next character's
    // code point, and take the result modulo 360. For "ab" that is 97 × 31 + 98 = 3105, which
    // leaves 225.
    void siteHues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("hue");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("one letter") << "a" << 97;
        // ((97 × 31) + 98) mod 360
        QTest::newRow("two letters") << "ab" << (97 * 31 + 98) % 360;
        // Reduced after each letter, the value stands at 298 after "example", then goes through
        // 284, 263 and 344 to 333. A changed multiplier or a wrapped intermediate value would
        // recolour existing tiles.
        QTest::newRow("a host") << "example.com" << 333;
        // An astral scalar counts once, by its value, not as two halves.
        QTest::newRow("emoji") << QStringLiteral("😀") << 0x1F600 % 360;
    }
    void siteHues()
    {
        QFETCH(QString, key);
        QFETCH(int, hue);
        QCOMPARE(SiteTiles::hue(key), hue);
    }

    void siteKeysAndInitials_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("key");
        QTest::newRow("host and path") << "https://www.example.com/a/b?q=1" << "www.example.com";
        QTest::newRow("another scheme") << "ftp://files.example.org/x" << "files.example.org";
        QTest::newRow("no host") << "not an address" << "not an address";
        QTest::newRow("scheme without host") << "mailto:someone@example.com" << "mailto:someone@example.com";
    }
    void siteKeysAndInitials()
    {
        QFETCH(QString, address);
        QFETCH(QString, key);
        // Text without a host is its own key, so adding "#other" would change that key. This is
        // why the colour check below covers only the rows where key and address differ.
        QCOMPARE(SiteTiles::siteKey(address), key);
        // Two favourites on one host share their colour whatever their paths.
        if (key != address)
            QCOMPARE(SiteTiles::hue(SiteTiles::siteKey(address + QStringLiteral("#other"))),
                     SiteTiles::hue(SiteTiles::siteKey(address)));
    }

    // An initial is the first character as a reader sees it, in upper case. It can take several
    // code units, so cutting the name after one would break the emoji rows.
    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        QTest::newRow("lower case") << "orvo" << "O";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("emoji") << QStringLiteral("🚀 Launch") << QStringLiteral("🚀");
        // This emoji is a woman, a zero-width joiner and a laptop. Taking only the first code
        // point would show a different picture.
        QTest::newRow("joined emoji") << QStringLiteral("👩‍💻 Work") << QStringLiteral("👩‍💻");
        QTest::newRow("accent") << QStringLiteral("école") << QStringLiteral("É");
    }
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initial);
        QCOMPARE(SiteTiles::initial(name), initial);
    }

    // The numbers follow from columns of at least 96 points with a gap of 15.5. One gap is added
    // to the width, the sum is divided by 111.5 and rounded down, and the result is at least 1.
    // For 207.5 that is 223 / 111.5 = 2 columns; for 207 it is 222.5 / 111.5, just under 2, so
    // one.
    void gridColumns_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("cell");
        QTest::newRow("nothing") << 0.0 << 1 << 15.5;
        QTest::newRow("narrower than a column") << 60.0 << 1 << 75.5;
        QTest::newRow("just short of two") << 207.0 << 1 << 222.5;
        QTest::newRow("exactly two") << 207.5 << 2 << 111.5;
        QTest::newRow("a window") << 700.0 << 6 << 715.5 / 6;
    }
    void gridColumns()
    {
        QFETCH(double, width);
        QFETCH(int, columns);
        QFETCH(double, cell);
        QCOMPARE(FavoritesPage::gridColumns(width), columns);
        // A cell includes the gap beside its column: 700 points give 715.5 / 6 = 119.25 per cell
        // and 103.75 for the column itself. The check below therefore takes 15.5 off first.
        QCOMPARE(FavoritesPage::gridCellWidth(width), cell);
        // No column is narrower than 96 points once there is room for one.
        if (width >= 96)
            QVERIFY(FavoritesPage::gridCellWidth(width) - 15.5 >= 96);
    }

    void savingTheForm_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("savedName");
        QTest::addColumn<QString>("savedAddress");
        QTest::newRow("no name takes the host") << "" << "https://news.example.com/today" << "news.example.com"
                                                << "https://news.example.com/today";
        QTest::newRow("no scheme gets https") << "Example" << "example.com" << "Example" << "https://example.com";
        QTest::newRow("another scheme stays") << "Files" << "ftp://files.example.org" << "Files"
                                              << "ftp://files.example.org";
        QTest::newRow("spaces only is no name") << "   " << "example.com" << "example.com" << "https://example.com";
        QTest::newRow("trimmed") << " \tShop \t" << "\t shop.example.com  " << "Shop" << "https://shop.example.com";
        QTest::newRow("no host keeps the text") << "" << "not an address" << "not an address"
                                                << "https://not an address";
        // Only spaces and tabs are trimmed; a line break is part of the name.
        QTest::newRow("line break kept") << "Two\nLines " << "example.com" << "Two\nLines" << "https://example.com";
    }
    // Goes through the form as a user would and then reads the file, so each row covers trimming,
    // the filled-in name and scheme, and storage together. A successful add also closes the form.
    void savingTheForm()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, savedName);
        QFETCH(QString, savedAddress);
        Store store;
        FavoritesPage page;
        page.use(store.prefs);
        page.startAdding();
        page.setNewName(name);
        page.setNewURL(address);
        page.add();
        const QList<Favorite> saved = reread(store);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().name, savedName);
        QCOMPARE(saved.first().url, savedAddress);
        QVERIFY(!page.adding());
    }

    void aBlankAddressSavesNothingAndKeepsTheForm()
    {
        Store store;
        FavoritesPage page;
        page.use(store.prefs);
        page.startAdding();
        page.setNewName(QStringLiteral("Name"));
        page.setNewURL(QStringLiteral(" \t "));
        QVERIFY(!page.canSave());
        // Called although canSave() is false: add() has to refuse a blank address by itself and
        // not rely on a disabled button.
        page.add();
        QVERIFY(store.prefs.favorites().isEmpty());
        QVERIFY(page.adding());
    }

    // Editing keeps the favourite's place and id; one removed while the form edits it comes back
    // at the end with a new id.
    void editingKeepsThePlaceUnlessTheFavoriteWentMeanwhile()
    {
        // Two entries are needed so that keeping the place differs from moving to the end.
        Store store;
        store.prefs.setFavorites({{QUuid::createUuid(), QStringLiteral("A"), QStringLiteral("https://a.example")},
                                  {QUuid::createUuid(), QStringLiteral("B"), QStringLiteral("https://b.example")}});
        const QUuid first = store.prefs.favorites().first().id;
        FavoritesPage page;
        page.use(store.prefs);
        page.startEditing(store.idOf(0));
        QCOMPARE(page.newName(), QStringLiteral("A"));
        QCOMPARE(page.newURL(), QStringLiteral("https://a.example"));
        QCOMPARE(page.editingFavorite(), store.idOf(0));
        page.setNewName(QStringLiteral("A2"));
        // Typed without a scheme on purpose: an edit goes through the same completion as a new
        // entry and is stored with https.
        page.setNewURL(QStringLiteral("a2.example"));
        page.add();
        QCOMPARE(store.prefs.favorites().first().id, first);
        QCOMPARE(store.prefs.favorites().first().name, QStringLiteral("A2"));
        QCOMPARE(store.prefs.favorites().first().url, QStringLiteral("https://a2.example"));
        QVERIFY(page.editingFavorite().isEmpty());

        // The form keeps its text when its favourite is removed. add() then finds no entry with
        // the old id and appends a new one, so the count goes from 2 to 1 and back to 2.
        page.startEditing(store.idOf(0));
        page.remove(store.idOf(0));
        QCOMPARE(store.prefs.favorites().size(), 1);
        page.add();
        QCOMPARE(store.prefs.favorites().size(), 2);
        QCOMPARE(store.prefs.favorites().last().name, QStringLiteral("A2"));
        QVERIFY(store.prefs.favorites().last().id != first);
    }

    void renamingInPlace()
    {
        Store store;
        store.prefs.setFavorites({{QUuid::createUuid(), QStringLiteral("Old"), QStringLiteral("https://a.example")}});
        const QString id = store.idOf(0);
        FavoritesPage page;
        page.use(store.prefs);

        // A double click renames only in edit mode; "Rename" from the menu turns edit mode on.
        page.nameDoubleClicked(id);
        QVERIFY(page.renaming().isEmpty());
        page.rename(id);
        QVERIFY(page.editing());
        QCOMPARE(page.renaming(), id);
        QCOMPARE(page.renameText(), QStringLiteral("Old"));

        // A blank name ends the renaming but changes nothing, so an entry cannot lose its name
        // this way.
        page.setRenameText(QStringLiteral("  \t "));
        page.commitRename(id);
        QCOMPARE(store.prefs.favorites().first().name, QStringLiteral("Old"));
        QVERIFY(page.renaming().isEmpty());

        // The same double click that did nothing at first works now, because rename() turned edit
        // mode on and committing leaves it on. The name is trimmed before it is stored.
        page.nameDoubleClicked(id);
        page.setRenameText(QStringLiteral(" New "));
        page.commitRename(id);
        QCOMPARE(reread(store).first().name, QStringLiteral("New"));

        // Done while renaming drops the typed name.
        page.rename(id);
        page.setRenameText(QStringLiteral("Dropped"));
        page.toggleEditing();
        QVERIFY(!page.editing());
        QVERIFY(page.renaming().isEmpty());
        QCOMPARE(store.prefs.favorites().first().name, QStringLiteral("New"));
    }

    // Opening asks the window only for addresses that parse and that stored addresses may open;
    // in edit mode a click on the icon opens nothing, while the menu's Open still does.
    void openingAFavorite()
    {
        // The three entries cover an address that may open, one that parses but has a script
        // scheme, and one that does not parse at all.
        Store store;
        store.prefs.setFavorites({{QUuid::createUuid(), QStringLiteral("Good"), QStringLiteral("https://a.example/x")},
                                  {QUuid::createUuid(), QStringLiteral("Script"), QStringLiteral("javascript:alert(1)")},
                                  {QUuid::createUuid(), QStringLiteral("Broken"), QStringLiteral("https://not an address")}});
        FavoritesPage page;
        page.use(store.prefs);
        QSignalSpy opened(&page, &FavoritesPage::openRequested);
        page.iconClicked(store.idOf(1));
        page.iconClicked(store.idOf(2));
        QCOMPARE(opened.size(), 0);
        page.iconClicked(store.idOf(0));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first().toUrl(), QUrl(QStringLiteral("https://a.example/x")));

        page.toggleEditing();
        page.iconClicked(store.idOf(0));
        QCOMPARE(opened.size(), 1);
        MenuItems menu = page.menu(store.idOf(0));
        // The order of the menu matters here: Open is at index 0 and Remove at index 3, and both
        // are run through their action as a click would.
        QCOMPARE(menu.items.size(), 4);
        QCOMPARE(menu.items.at(0).title, QStringLiteral("Open"));
        menu.items.at(0).action();
        QCOMPARE(opened.size(), 2);
        // Remove from the menu leaves edit mode and the form alone.
        menu.items.at(3).action();
        QCOMPARE(store.prefs.favorites().size(), 2);
        QVERIFY(page.editing());
    }

    void aNameOnOneLine()
    {
        QCOMPARE(FavoritesPage::oneLine(QStringLiteral("One\nTwo\r\nThree\u2028Four")),
                 QStringLiteral("One Two  Three Four"));
    }

    // Changes of the list from anywhere become row changes: the rows that stay keep their place,
    // a renamed favourite changes its row only.
    void theListFollowsThePreferencesRowByRow()
    {
        Store store;
        store.prefs.setFavorites({{QUuid::createUuid(), QStringLiteral("A"), QStringLiteral("https://a.example")},
                                  {QUuid::createUuid(), QStringLiteral("B"), QStringLiteral("https://b.example")}});
        FavoritesListModel list;
        // Attached while the list is still empty, so it also checks the first fill. It follows the
        // model's signals and reports a test failure when they do not match the rows.
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        list.setPrefs(&store.prefs);
        QCOMPARE(list.count(), 2);
        // The spies start after the preferences are set, so the first fill is not counted. From
        // here on a reset would make a view rebuild its rows and lose their place, which is why
        // the count must stay at 0.
        QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);

        store.prefs.toggleFavorite(QStringLiteral("C"), QStringLiteral("https://c.example"));
        QCOMPARE(inserted.size(), 1);
        // The arguments of rowsInserted are parent, first and last, so at(1) is the first new row:
        // index 2, behind the two entries already there. rowsRemoved is read the same way below.
        QCOMPARE(inserted.first().at(1).toInt(), 2);

        QList<Favorite> renamed = store.prefs.favorites();
        renamed[0].name = QStringLiteral("A2");
        store.prefs.setFavorites(renamed);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(list.data(list.index(0), FavoritesListModel::nameRole).toString(), QStringLiteral("A2"));

        // Toggling an address that is already in the list removes it. The entry is found by its
        // address, so the empty name does no harm.
        store.prefs.toggleFavorite(QString(), QStringLiteral("https://b.example"));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first().at(1).toInt(), 1);

        // The list is now A2, C. After the swap C has to be in row 0, again without a reset.
        QList<Favorite> swapped = store.prefs.favorites();
        swapped.swapItemsAt(0, 1);
        store.prefs.setFavorites(swapped);
        QCOMPARE(list.data(list.index(0), FavoritesListModel::nameRole).toString(), QStringLiteral("C"));
        QCOMPARE(resets.size(), 0);
        QCOMPARE(list.rows(), store.prefs.favorites());
    }

    // A private session's icons travel with cookies of that session only: a cookie the normal
    // session's icon request received is not sent from a private session, nor the other way round,
    // and a session that ended starts afresh.
    void touchIconsStayInTheirSession()
    {
        LoopbackHttpServer server;
        // The answer's body reveals which cookies the request carried. A request without one gets
        // "none" and a cookie named after its path, so /normal sets seen=normal; a later request
        // in that session gets that text back.
        server.fallback([](const LoopbackHttpServer::Request &request) {
            LoopbackHttpServer::Answer response;
            const QByteArray cookie = request.headers.value("cookie");
            response.contentType = "text/plain";
            if (cookie.isEmpty())
                response.headers << std::pair<QByteArray, QByteArray>("Set-Cookie", "seen=" + request.target.mid(1) + "; Path=/");
            response.body = cookie.isEmpty() ? "none" : cookie;
            return response;
        });
        TouchIcons icons;
        // Sends the icon requests to the local server and puts the key in the path, so each fetch
        // can be recognised by the cookie it leaves.
        icons.setAddressOf([&server](const QString &key) {
            return QUrl(QString::fromLatin1(server.origin()) + QLatin1Char('/') + key);
        });
        // Returns the body of one icon request made in the given session; no session means the
        // normal one. The caller owns the reply, so it is deleted after reading. A null reply
        // becomes "no request", which shows up in the failed comparison instead of crashing.
        const auto fetch = [&icons](const QString &key, std::optional<QUuid> session) {
            QNetworkReply *reply = icons.request(key, session);
            if (!reply)
                return QByteArray("no request");
            // A reply that has already finished will not send its signal again, so waiting for it
            // would use up the whole timeout.
            if (!reply->isFinished()) {
                QSignalSpy done(reply, &QNetworkReply::finished);
                done.wait(OrvoTest::kWaitMs);
            }
            const QByteArray body = reply->readAll();
            delete reply;
            return body;
        };
        const QUuid first = QUuid::createUuid();
        const QUuid second = QUuid::createUuid();
        // The steps build on each other. The first fetch of a session receives a cookie and the
        // next one sends it, so "none" marks a fresh session and "seen=private" a continued one.
        // The last normal fetch shows that the private sessions left its cookie alone.
        QCOMPARE(fetch(QStringLiteral("normal"), std::nullopt), QByteArray("none"));
        QCOMPARE(fetch(QStringLiteral("again"), std::nullopt), QByteArray("seen=normal"));
        QCOMPARE(fetch(QStringLiteral("private"), first), QByteArray("none"));
        QCOMPARE(fetch(QStringLiteral("again"), first), QByteArray("seen=private"));
        QCOMPARE(fetch(QStringLiteral("other"), second), QByteArray("none"));
        QCOMPARE(fetch(QStringLiteral("again"), std::nullopt), QByteArray("seen=normal"));
        // The same id is used again after its session ended. It must get "none", as the cookies
        // went with the session.
        icons.endSession(first);
        QCOMPARE(fetch(QStringLiteral("later"), first), QByteArray("none"));
    }

    // The key is used as the host of an https address. Text that cannot be a host, or no text,
    // gives an empty QUrl instead of a malformed request.
    void touchIconAddresses_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QUrl>("address");
        QTest::newRow("host") << "example.com" << QUrl(QStringLiteral("https://example.com/apple-touch-icon.png"));
        QTest::newRow("not a host") << "not an address" << QUrl();
        QTest::newRow("empty") << "" << QUrl();
    }
    void touchIconAddresses()
    {
        QFETCH(QString, key);
        QFETCH(QUrl, address);
        QCOMPARE(TouchIcons::address(key), address);
    }
};

ORVO_TEST_MAIN(FavoritesTest)
#include "tst_favorites.moc"
