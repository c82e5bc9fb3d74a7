#include "Core/Localization/Localization.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Search/SearchResults.h"
#include "Model/Search/SearchResultsModel.h"
#include "Platform/AppPaths.h"

#include "MusicLibraryFixture.h"
#include "RunningSystem.h"
#include "TestMain.h"

#include <QClipboard>
#include <QGuiApplication>

// Search in the running system, driven by keys as a person drives it.
class SpotlightSceneTest : public QObject
{
    Q_OBJECT

    static QQuickItem *shownRow(QQuickItem *root, const QString &title)
    {
        for (QQuickItem *item : RunningSystem::all(root, QStringLiteral("resultTitle"))) {
            if (item->isVisible() && item->property("text").toString() == title)
                return item;
        }
        return nullptr;
    }

    static void openSearch(RunningSystem &s)
    {
        QTest::keyClick(s.window, Qt::Key_K, Qt::ControlModifier);
        QTRY_VERIFY(s.system().overlays().spotlightOpen());
        QTRY_VERIFY(s.named(QStringLiteral("searchField"))->hasActiveFocus());
    }

private Q_SLOTS:
    // Songs are listed by title or artist with their covers once Music has read the library;
    // clicking one plays it and brings Music up.
    void aSongRowPlaysItsSong()
    {
        QVERIFY(MusicLibraryFixture::write(AppPaths::music().toLocalFile()));
        RunningSystem s;
        QVERIFY(s.start());
        MusicPlayer &player = s.services.root().music().player();
        s.system().windows().open(AppID::music);
        QTRY_COMPARE(player.library().size(), 5);
        s.system().windows().close(WindowKey::app(AppID::music));
        QTRY_VERIFY(!s.system().windows().isOpen(AppID::music));

        openSearch(s);
        s.type(QStringLiteral("harbour"));
        QTRY_VERIFY(shownRow(s.window->contentItem(), QStringLiteral("Slow Harbour")));
        QQuickItem *title = shownRow(s.window->contentItem(), QStringLiteral("Harbour Lights"));
        QVERIFY(title);
        QCOMPARE(RunningSystem::all(s.window->contentItem(), QStringLiteral("resultArtwork")).size(), 2);
        QTRY_VERIFY(RunningSystem::settled(title));
        QTest::mouseClick(s.window, Qt::LeftButton, {}, title->mapToScene({10, title->height() / 2}).toPoint());

        QTRY_VERIFY(player.isPlaying());
        QCOMPARE(player.current()->title, QStringLiteral("Harbour Lights"));
        QVERIFY(s.system().windows().isOpen(AppID::music));
        QVERIFY(!s.system().overlays().spotlightOpen());
        player.stop();
    }

    // Search's own words follow the interface language; a song's title is the user's and is shown
    // as it is, even where it reads like one of ours.
    void aSongsTitleStaysAsItIsInAnotherLanguage()
    {
        RunningSystem s;
        s.services.root().localization().apply({QStringLiteral("de")});
        QVERIFY(s.start());
        s.services.root().search().setLibrary(
            {SearchTrack::make(QStringLiteral("t1"), QStringLiteral("Music"), QStringLiteral("General"),
                               QStringLiteral("album-placeholder"))});

        openSearch(s);
        s.type(QStringLiteral("music"));
        QTRY_VERIFY(shownRow(s.window->contentItem(), QStringLiteral("Musik")));
        QVERIFY(shownRow(s.window->contentItem(), QStringLiteral("Music")));
        // A Settings page found by its words reads in the language too.
        s.services.root().search().setQuery(QStringLiteral("general"));
        QTRY_VERIFY(shownRow(s.window->contentItem(), QStringLiteral("Allgemein")));
    }

    void aCalculationComesFirstAndReturnCopiesItsValue()
    {
        RunningSystem s;
        QVERIFY(s.start());
        openSearch(s);
        QTRY_VERIFY(s.named(QStringLiteral("appGrid"))->isVisible());

        s.type(QStringLiteral("2+3*4"));
        const SearchResultsModel &results = s.services.root().search();
        QCOMPARE(results.query(), "2+3*4");
        QCOMPARE(results.results().constFirst().title, "= 14");
        QTRY_VERIFY(shownRow(s.window->contentItem(), QStringLiteral("= 14")));
        QVERIFY(!s.named(QStringLiteral("appGrid"))->isVisible());

        QTest::keyClick(s.window, Qt::Key_Return);
        QCOMPARE(QGuiApplication::clipboard()->text(), "14");
        QVERIFY(!s.system().overlays().spotlightOpen());

        // Opening again starts over: an empty field over the app grid.
        openSearch(s);
        QCOMPARE(results.query(), "");
        QTRY_VERIFY(s.named(QStringLiteral("appGrid"))->isVisible());
    }

    // "e" lists Explorer, then Text Editor (through "editor"); Down selects the second.
    void theArrowsChooseAnAppAndReturnLaunchesIt()
    {
        RunningSystem s;
        QVERIFY(s.start());
        openSearch(s);
        s.type(QStringLiteral("e"));
        const QList<SearchResult> rows = s.services.root().search().results();
        QCOMPARE(rows.at(0).id, "app-explorer");
        QCOMPARE(rows.at(1).id, "app-textEdit");

        QTest::keyClick(s.window, Qt::Key_Up);
        QTest::keyClick(s.window, Qt::Key_Down);
        QTest::keyClick(s.window, Qt::Key_Return);
        QVERIFY(!s.system().overlays().spotlightOpen());
        QTRY_COMPARE(s.system().windows().focusedApp(), AppID::textEdit);
        QVERIFY(!s.system().windows().isOpen(QStringLiteral("explorer")));
    }

    void anAddressBecomesExplorersRequest()
    {
        RunningSystem s;
        QVERIFY(s.start());
        openSearch(s);
        s.type(QStringLiteral("example.com"));
        QCOMPARE(s.services.root().search().results().constFirst().id, "url");
        QTest::keyClick(s.window, Qt::Key_Return);
        QTRY_COMPARE(s.system().windows().focusedApp(), AppID::explorer);
        // The Explorer window takes the request at once and its tab loads the address.
        QTRY_COMPARE(s.services.root().browser()->mainModel()->selectedTab()->address(),
                     QStringLiteral("https://example.com"));
        QCOMPARE(s.system().pages().explorerRequest(), QUrl());
    }

    // A paste longer than the field takes is refused whole and said so, never cut into a sum
    // nobody gave; one as long as the field takes arrives whole, and the notice goes.
    void anOverLongPasteIsRefusedWithANotice()
    {
        RunningSystem s;
        QVERIFY(s.start());
        openSearch(s);
        s.type(QStringLiteral("1+"));
        const SearchResultsModel &results = s.services.root().search();
        QTRY_COMPARE(results.query(), QStringLiteral("1+"));
        QGuiApplication::clipboard()->setText(QStringLiteral("1+").repeated(49999) + QStringLiteral("1"));
        QTest::keyClick(s.window, Qt::Key_V, Qt::ControlModifier);
        QTRY_VERIFY(s.named(QStringLiteral("searchTooLong"))->isVisible());
        QCOMPARE(results.query(), QStringLiteral("1+"));

        const QString whole = QStringLiteral("1+").repeated(SearchResults::fieldCapacity / 2 - 2) + QStringLiteral("10");
        QGuiApplication::clipboard()->setText(whole);
        QTest::keyClick(s.window, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(results.query(), QStringLiteral("1+") + whole);
        QCOMPARE(results.query().size(), SearchResults::fieldCapacity);
        QVERIFY(!s.named(QStringLiteral("searchTooLong"))->isVisible());
        QCOMPARE(results.results().constFirst().id, "calc");
    }

    // The field's word keys are its own, though Ctrl+Backspace is also Move to Trash's.
    void wordDeletingKeysEditTheField()
    {
        RunningSystem s;
        QVERIFY(s.start());
        openSearch(s);
        s.type(QStringLiteral("one two three"));
        const SearchResultsModel &results = s.services.root().search();
        QTRY_COMPARE(results.query(), QStringLiteral("one two three"));
        QTest::keyClick(s.window, Qt::Key_Backspace, Qt::ControlModifier);
        QTRY_COMPARE(results.query(), QStringLiteral("one two "));
        QTest::keyClick(s.window, Qt::Key_Home);
        QTest::keyClick(s.window, Qt::Key_Delete, Qt::ControlModifier);
        QTRY_COMPARE(results.query(), QStringLiteral("two "));
        QVERIFY(s.system().overlays().spotlightOpen());
    }

    void escapeClosesSearchOverTypedText()
    {
        RunningSystem s;
        QVERIFY(s.start());
        openSearch(s);
        s.type(QStringLiteral("mus"));
        QTest::keyClick(s.window, Qt::Key_Escape);
        QVERIFY(!s.system().overlays().spotlightOpen());
        QCOMPARE(s.services.root().search().query(), "");
        // Keys typed now reach no hidden field.
        s.type(QStringLiteral("x"));
        QCOMPARE(s.services.root().search().query(), "");
    }
};

ORVO_TEST_MAIN(SpotlightSceneTest)
#include "tst_spotlight_scene.moc"
