/*
 * Checks how the page model picks a slide direction and when a requested page becomes the shown
 * one. Each test builds its own fixture, sets pages through state.pages() and moves the manual
 * clock by hand. A change that slides reports its slide at once but its page after advance(0); a
 * change without a slide shows the new page straight away. The last two tests set the same
 * properties by name with text values, and close a window to see its pending request go.
 */
#include "Model/SystemState/SystemState.h"
#include "Platform/UserDefaults.h"

#include "ManualClock.h"
#include "SystemParts.h"
#include "TestMain.h"

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {
struct PagesFixture
{
    QTemporaryDir dir;
    ManualClock clock;
    // Members are built from top to bottom and destroyed in reverse, so the clock must stand
    // before the parts, and the parts before the state that is made from both.
    SystemParts parts{clock};
    UserDefaults &defaults = parts.defaults;
    SystemState state{clock, parts.defaults, parts.localization, parts.confirm};
};
}

// Lets the test data tables hold these enums, which addColumn and QFETCH pass around as QVariants.
Q_DECLARE_METATYPE(SettingsPage)
Q_DECLARE_METATYPE(Slide)

class PagesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void settingsSlidesBetweenParentAndSubPage_data()
    {
        QTest::addColumn<SettingsPage>("from");
        QTest::addColumn<SettingsPage>("to");
        QTest::addColumn<Slide>("slide");
        QTest::newRow("general to about") << SettingsPage::general << SettingsPage::about << Slide::forward;
        QTest::newRow("about to general") << SettingsPage::about << SettingsPage::general << Slide::back;
        QTest::newRow("sound to ringtone") << SettingsPage::sound << SettingsPage::ringtone << Slide::forward;
        QTest::newRow("wifi to its details") << SettingsPage::wifi << SettingsPage::wifiDetails << Slide::forward;
        // Neither page is the parent of the other, so there is no direction to slide in.
        QTest::newRow("siblings") << SettingsPage::about << SettingsPage::storage << Slide::none;
        QTest::newRow("sub-page to another section") << SettingsPage::about << SettingsPage::sound << Slide::none;
        // General is a parent page, but not the one above wifiDetails, so this is no step back.
        QTest::newRow("wifi details to general") << SettingsPage::wifiDetails << SettingsPage::general << Slide::none;
        QTest::newRow("unrelated pages") << SettingsPage::account << SettingsPage::battery << Slide::none;
    }
    void settingsSlidesBetweenParentAndSubPage()
    {
        QFETCH(SettingsPage, from);
        QFETCH(SettingsPage, to);
        QFETCH(Slide, slide);
        PagesFixture f;
        f.state.pages().setSettingsPage(from);
        // The first change may slide too, depending on where the model starts; this lets it land,
        // so that the change under test begins from a settled page.
        f.clock.advance(0);
        QCOMPARE(f.state.pages().settingsPage(), from);

        // Attached after the setup, so it counts the change under test alone.
        QSignalSpy pages(&f.state.pages(), &PageRequests::settingsPageShownChanged);
        f.state.pages().setSettingsPage(to);
        QCOMPARE(f.state.pages().settingsSlide(), slide);
        // A sliding change lands on the next turn, after views have seen the slide; others at once.
        QCOMPARE(f.state.pages().settingsPage(), slide == Slide::none ? to : from);
        f.clock.advance(0);
        QCOMPARE(f.state.pages().settingsPage(), to);
        // One signal whichever way the page landed: the advance must not announce again a page
        // that was shown at once.
        QCOMPARE(pages.count(), 1);
    }

    void assigningTheShownPageKeepsPageAndSlide()
    {
        PagesFixture f;
        f.state.pages().setSettingsPage(SettingsPage::about);
        f.clock.advance(0);
        QSignalSpy slides(&f.state.pages(), &PageRequests::settingsSlideChanged);
        QSignalSpy pages(&f.state.pages(), &PageRequests::settingsPageShownChanged);
        f.state.pages().setSettingsPage(SettingsPage::about);
        f.clock.advance(0);
        // Forward is left from the first change. Treating about to about as a new change would
        // have turned it into none.
        QCOMPARE(f.state.pages().settingsSlide(), Slide::forward);
        QCOMPARE(slides.count(), 0);
        QCOMPARE(pages.count(), 0);
    }

    void nowPlayingRemembersWhereItWasOpenedFrom()
    {
        PagesFixture f;
        QCOMPARE(f.state.pages().musicPage(), MusicPage::home);
        f.state.pages().setMusicPage(MusicPage::nowPlaying);
        QCOMPARE(f.state.pages().musicSlide(), Slide::forward);
        // The return page is already known when the request is made, before Now Playing itself is
        // shown.
        QCOMPARE(f.state.pages().musicReturnPage(), MusicPage::home);
        f.clock.advance(0);
        QCOMPARE(f.state.pages().musicPage(), MusicPage::nowPlaying);

        f.state.pages().setMusicPage(MusicPage::library);
        // Now Playing was opened from home, yet leaving it for the library still slides back, so
        // the direction does not depend on the return page.
        QCOMPARE(f.state.pages().musicSlide(), Slide::back);
        f.clock.advance(0);
        QCOMPARE(f.state.pages().musicPage(), MusicPage::library);

        f.state.pages().setMusicPage(MusicPage::nowPlaying);
        QCOMPARE(f.state.pages().musicReturnPage(), MusicPage::library);
        f.clock.advance(0);
        // The sidebar switches without a slide, even away from Now Playing.
        f.state.pages().setMusicPage(MusicPage::home, Slide::none);
        // The slide passed in replaces the back that leaving Now Playing gave above, and with none
        // the page changes without an advance.
        QCOMPARE(f.state.pages().musicSlide(), Slide::none);
        QCOMPARE(f.state.pages().musicPage(), MusicPage::home);
    }

    void qmlNamesOfNoPageChangeNothing()
    {
        PagesFixture f;
        f.state.pages().setProperty("settingsPage", "languageRegion");
        f.clock.advance(0);
        QCOMPARE(f.state.pages().property("settingsPage").toString(), QString("languageRegion"));
        QCOMPARE(f.state.pages().property("settingsSlide").toString(), QString("forward"));
        // Text that names no page is ignored: this one leaves languageRegion standing, and bogus
        // below leaves the store on updates.
        f.state.pages().setProperty("settingsPage", "Language");
        f.state.pages().setProperty("storePage", "updates");
        f.state.pages().setProperty("storePage", "bogus");
        f.clock.advance(0);
        QCOMPARE(f.state.pages().settingsPage(), SettingsPage::languageRegion);
        QCOMPARE(f.state.pages().storePage(), StorePage::updates);

        // Text that does not parse as a uuid leaves the playlist empty instead of holding a null
        // uuid.
        f.state.pages().setProperty("musicOpenPlaylist", "not a uuid");
        QCOMPARE(f.state.pages().musicOpenPlaylist(), std::nullopt);
        const QUuid playlist = QUuid::createUuid();
        f.state.pages().setProperty("musicOpenPlaylist", playlist.toString(QUuid::WithoutBraces));
        QCOMPARE(f.state.pages().musicOpenPlaylist(), std::optional<QUuid>(playlist));
    }

    void closingExplorerDropsItsPendingRequest()
    {
        PagesFixture f;
        f.state.windows().open(AppID::explorer);
        f.clock.advance(0);
        f.state.pages().setExplorerRequest(QUrl("https://example.org/"));
        f.state.windows().close(WindowKey::app(AppID::explorer));
        // Closing does not clear the request at once; it is still there until the clock has moved
        // on by 320.
        QCOMPARE(f.state.pages().explorerRequest(), QUrl("https://example.org/"));
        f.clock.advance(320);
        QVERIFY(f.state.pages().explorerRequest().isEmpty());
    }
};

ORVO_TEST_MAIN(PagesTest)
#include "tst_pages.moc"
