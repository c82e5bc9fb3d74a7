#include "Apps/Music/Library/LibraryPageModel.h"
#include "Apps/Music/Library/LibraryRows.h"
#include "Model/Areas/MusicServices.h"
#include "Model/Music/Browse/LibraryBrowsing.h"
#include "Model/Music/Browse/LibrarySongActions.h"
#include "Model/Music/Library/MusicLibraryDisk.h"
#include "Model/Music/Library/Playlists/Playlists.h"
#include "Model/Music/Library/Sources/MusicSources.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Music/Player/PlayerLibrary.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/UserDefaults.h"

#include "MusicLibraryFixture.h"
#include "RunningSystem.h"
#include "SceneQuery.h"
#include "SteppedAnimationTime.h"
#include "TestMain.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

using SceneQuery::centreOf;

// The real system with Music open on its Library page over the five fixture songs: three albums
// by three artists, titles in order Copper Sky, Harbour Lights, Paper Boats, Salt Wind, Slow Harbour.
struct MusicLibraryScene
{
    QTemporaryDir songs;
    RunningSystem s;
    bool added = false;

    // The sources outlast the system in the program's own file: a folder of a later test that
    // takes this one's place on disk must not become a source of the library.
    ~MusicLibraryScene()
    {
        if (added)
            s.services.root().music().disk().sources().remove({songs.path()});
    }

    bool start(const QString &mode)
    {
        if (!MusicLibraryFixture::write(songs.path()) || !s.start())
            return false;
        MusicServices &music = s.services.root().music();
        music.disk().sources().add({songs.path()});
        added = true;
        s.services.root().defaults().set(QStringLiteral("music.libraryMode"), mode);
        s.system().pages().setMusicPage(MusicPage::library);
        s.system().windows().open(AppID::music);
        return QTest::qWaitFor([&] { return music.player().library().size() == 5 && music.playlists()
                                            && s.system().windows().focusedApp() == AppID::music
                                            && named("libraryRootPage"); }, OrvoTest::kWaitMs);
    }

    MusicPlayer &player() { return s.services.root().music().player(); }
    Playlists &playlists() { return *s.services.root().music().playlists(); }
    ConfirmCenter &confirm() { return s.services.root().confirm(); }
    QQuickItem *named(const char *name) { return shown(QString::fromLatin1(name)).value(0); }
    QList<QQuickItem *> shown(const QString &name) { return SceneQuery::visibleNamed(s.window->contentItem(), name); }

    // The song rows on screen, top to bottom.
    QList<QQuickItem *> rows()
    {
        QList<QQuickItem *> entries = shown(QStringLiteral("songEntry"));
        std::sort(entries.begin(), entries.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
        });
        return entries;
    }
    QStringList rowTitles()
    {
        QStringList titles;
        for (QQuickItem *row : rows())
            titles.append(RunningSystem::named(row, QStringLiteral("songRowTitle"))->property("text").toString());
        return titles;
    }
    QStringList selectedTitles()
    {
        QStringList titles;
        for (QQuickItem *row : rows()) {
            if (row->childItems().value(0)->property("selected").toBool())
                titles.append(RunningSystem::named(row, QStringLiteral("songRowTitle"))->property("text").toString());
        }
        return titles;
    }
    QString text(const char *name)
    {
        QQuickItem *item = named(name);
        return item ? item->property("text").toString() : QString();
    }

    void click(QQuickItem *item, Qt::KeyboardModifiers modifiers = {})
    {
        QVERIFY(item);
        const QPointer<QQuickItem> target(item);
        QTRY_VERIFY(RunningSystem::settled(target) && target);
        QTest::mouseClick(s.window, Qt::LeftButton, modifiers, centreOf(target));
    }
    // A library change makes a list's cells again: the first cell of that name, looked up afresh
    // at every look, is clicked once it stays put.
    void clickCell(const char *name)
    {
        const std::optional<QRectF> place = SceneQuery::settledPlace([&] { return named(name); });
        QVERIFY2(place, name);
        QTest::mouseClick(s.window, Qt::LeftButton, {}, place->center().toPoint());
    }
    // The row that shows the song of that title, by the song's id.
    QQuickItem *songRow(const QString &title)
    {
        const QList<Track> &library = player().library();
        const auto song =
            std::find_if(library.cbegin(), library.cend(), [&](const Track &t) { return t.title == title; });
        if (song == library.cend())
            return nullptr;
        for (QQuickItem *row : shown(QStringLiteral("songEntry"))) {
            if (row->property("row").toMap().value(QStringLiteral("id")).toString() == song->id)
                return row;
        }
        return nullptr;
    }
    // Where the song's row stands still, once it does; a list that makes its rows again meanwhile
    // shows the song in a new row, which the wait follows.
    std::optional<QPoint> songAt(const QString &title)
    {
        const std::optional<QRectF> place = SceneQuery::settledPlace([&] { return songRow(title); });
        return place ? std::optional(place->center().toPoint()) : std::nullopt;
    }
    void clickSong(const QString &title, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        const std::optional<QPoint> at = songAt(title);
        QVERIFY2(at, qPrintable(title));
        QTest::mouseClick(s.window, button, modifiers, *at);
    }
    // The pill buttons' hover look does not survive the scene's hover delivery under Qt 6.4.
    static void trigger(QQuickItem *button)
    {
        QVERIFY(button);
        QVERIFY(QMetaObject::invokeMethod(button, "clicked"));
    }
    // Chooses a mode by clicking its segment of the switcher in the title bar.
    void chooseMode(int segment)
    {
        QQuickItem *modes = named("libraryModes");
        QVERIFY(modes);
        QTRY_VERIFY(RunningSystem::settled(modes));
        const QPointF at = modes->mapToScene({2 + (modes->width() - 4) * (segment + 0.5) / 4, modes->height() / 2});
        QTest::mouseClick(s.window, Qt::LeftButton, {}, at.toPoint());
    }
    QQuickItem *menuRow(const QString &title)
    {
        for (QQuickItem *row : RunningSystem::all(s.window->contentItem(), QStringLiteral("menuRow"))) {
            if (row->property("title").toString() == title && row->width() > 0 && row->isVisible())
                return row;
        }
        return nullptr;
    }
    // Clicks a row of the open menu once it has settled; rows are looked up afresh, as a menu
    // rebuilds its rows while it opens.
    void chooseMenuRow(const QString &title)
    {
        QRectF last;
        int still = 0;
        QTRY_VERIFY([&] {
            QQuickItem *row = menuRow(title);
            const QRectF now = row ? row->mapRectToScene(row->boundingRect()) : QRectF();
            still = row && now == last ? still + 1 : 0;
            last = now;
            return still >= 3;
        }());
        QTest::mouseClick(s.window, Qt::LeftButton, {}, centreOf(menuRow(title)));
    }
    QString backText()
    {
        QQuickItem *back = named("backLabel");
        return back ? back->property("text").toString() : QString();
    }
};

} // namespace

// Music's Library page in the running system, with the mouse and keys: modes and search, the
// click rule, double click, the song menu, the removal keys, playlists and the way back.
class MusicLibrarySceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Stepped animation time needs the basic render loop, chosen when the first window shows.
        qputenv("QSG_RENDER_LOOP", "basic");
    }

    void modesAndSearch()
    {
        MusicLibraryScene m;
        QVERIFY(m.start(QStringLiteral("albums")));
        QTRY_COMPARE(m.text("pageSubtitle"), QStringLiteral("3 albums"));
        QCOMPARE(m.shown(QStringLiteral("albumCell")).size(), 3);

        m.chooseMode(3);
        QTRY_COMPARE(m.text("pageSubtitle"), QStringLiteral("5 songs"));
        QCOMPARE(m.rowTitles(), (QStringList{"Copper Sky", "Harbour Lights", "Paper Boats", "Salt Wind", "Slow Harbour"}));

        m.click(m.named("librarySearch"));
        m.s.type(QStringLiteral("harbour"));
        QTRY_COMPARE(m.rowTitles(), (QStringList{"Harbour Lights", "Slow Harbour"}));
        QCOMPARE(m.text("pageSubtitle"), QStringLiteral("2 songs"));

        // The search stays with a change of mode and narrows the new mode.
        m.chooseMode(2);
        QTRY_COMPARE(m.text("pageSubtitle"), QStringLiteral("0 artists"));
        QCOMPARE(m.text("libraryNoResults"), QStringLiteral("No Results for “harbour”"));
        m.chooseMode(0);
        QTRY_COMPARE(m.text("pageSubtitle"), QStringLiteral("0 albums"));
        m.chooseMode(1);
        QTRY_COMPARE(m.text("pageSubtitle"), QStringLiteral("0 playlists"));
    }

    // A change of mode makes the rows it shows once: each rebuild makes every row on screen again.
    void aModeChangeBuildsItsRowsOnce()
    {
        MusicLibraryScene m;
        QVERIFY(m.start(QStringLiteral("albums")));
        QQuickItem *library = m.named("musicLibrary");
        QVERIFY(library);
        auto *page = library->findChild<LibraryPageModel *>();
        QVERIFY(page && page->ready());
        QSignalSpy songRebuilds(page->songRows(), &QAbstractItemModel::modelReset);
        m.chooseMode(3);
        QTRY_COMPARE(m.text("pageSubtitle"), QStringLiteral("5 songs"));
        QCOMPARE(songRebuilds.size(), 1);
    }

    // The title bar's slot is taller than its controls: each control's capsule stays its own
    // height, centred on what it holds, instead of stretching to the slot.
    void titleBarControlsKeepTheirCapsules_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("capsule");
        QTest::addColumn<QString>("content");
        QTest::addColumn<qreal>("inset");
        QTest::newRow("mode picker") << "libraryModes" << "segmentedCapsule" << "segment0" << 2.0;
        QTest::newRow("search field") << "librarySearch" << "searchCapsule" << "searchInput" << 0.0;
    }

    void titleBarControlsKeepTheirCapsules()
    {
        QFETCH(QString, control);
        QFETCH(QString, capsule);
        QFETCH(QString, content);
        QFETCH(qreal, inset);
        MusicLibraryScene m;
        QVERIFY(m.start(QStringLiteral("songs")));
        QQuickItem *host = m.named(control.toLatin1().constData());
        QVERIFY(host);
        QTRY_VERIFY(RunningSystem::settled(host));
        QQuickItem *back = RunningSystem::named(host, capsule);
        QQuickItem *inner = RunningSystem::named(host, content);
        QVERIFY(back && inner);
        const QRectF backRect = back->mapRectToScene(back->boundingRect());
        const QRectF innerRect = inner->mapRectToScene(inner->boundingRect());
        QCOMPARE(backRect.height(), 24.0);
        QCOMPARE(backRect.top(), innerRect.top() - inset);
        QCOMPARE(backRect.bottom(), innerRect.bottom() + inset);
        // Centred in the title bar's row (to the pixel), wherever the slot puts it.
        const QRectF hostRect = host->mapRectToScene(host->boundingRect());
        QVERIFY2(qAbs(backRect.center().y() - hostRect.center().y()) <= 0.5,
                 qPrintable(QStringLiteral("capsule centre %1, row centre %2").arg(backRect.center().y()).arg(hostRect.center().y())));
    }

    // Now Playing covers the whole window: the library's picker and search field leave the title
    // bar with it, rather than lying over Now Playing's controls, and come back after.
    void nowPlayingTakesTheLibrarysTitleBarControlsAway()
    {
        MusicLibraryScene m;
        QVERIFY(m.start(QStringLiteral("songs")));
        QTRY_VERIFY(m.named("librarySearch") && m.named("libraryModes"));
        m.s.system().pages().setMusicPage(MusicPage::nowPlaying);
        QTRY_VERIFY(m.named("musicFullPage"));
        QTRY_VERIFY(!m.named("librarySearch") && !m.named("libraryModes"));
        m.s.system().pages().setMusicPage(MusicPage::library);
        QTRY_VERIFY(m.named("librarySearch") && m.named("libraryModes"));
    }

    void clicksSelectAndADoubleClickPlaysWithinTheList()
    {
        MusicLibraryScene m;
        QVERIFY(m.start(QStringLiteral("songs")));
        QTRY_COMPARE(m.rows().size(), 5);
        m.clickSong(QStringLiteral("Harbour Lights"));
        QTRY_COMPARE(m.selectedTitles(), QStringList{"Harbour Lights"});
        m.clickSong(QStringLiteral("Salt Wind"), Qt::ShiftModifier);
        QTRY_COMPARE(m.selectedTitles(), (QStringList{"Harbour Lights", "Paper Boats", "Salt Wind"}));
        m.clickSong(QStringLiteral("Paper Boats"), Qt::ControlModifier);
        QTRY_COMPARE(m.selectedTitles(), (QStringList{"Harbour Lights", "Salt Wind"}));
        // Shift keeps the anchor, the last Ctrl-click: the range runs from Paper Boats upward.
        m.clickSong(QStringLiteral("Copper Sky"), Qt::ShiftModifier);
        QTRY_COMPARE(m.selectedTitles(), (QStringList{"Copper Sky", "Harbour Lights", "Paper Boats"}));

        const std::optional<QPoint> slowHarbour = m.songAt(QStringLiteral("Slow Harbour"));
        QVERIFY(slowHarbour);
        QTest::mouseDClick(m.s.window, Qt::LeftButton, {}, *slowHarbour);
        QTRY_COMPARE(m.player().current() ? m.player().current()->title : QString(), QStringLiteral("Slow Harbour"));
        QTRY_COMPARE(m.selectedTitles(), QStringList{"Slow Harbour"});
        QStringList queue;
        for (const Track &song : m.player().playQueue().queue())
            queue.append(song.title);
        QCOMPARE(queue, (QStringList{"Copper Sky", "Harbour Lights", "Paper Boats", "Salt Wind", "Slow Harbour"}));
        m.player().stop();
    }

    void theSongMenuActsOnItsTargets()
    {
        MusicLibraryScene m;
        QVERIFY(m.start(QStringLiteral("songs")));
        QTRY_COMPARE(m.rows().size(), 5);
        m.clickSong(QStringLiteral("Copper Sky"));
        m.clickSong(QStringLiteral("Harbour Lights"), Qt::ControlModifier);
        QTRY_COMPARE(m.selectedTitles().size(), 2);

        const qsizetype before = m.playlists().all().size();
        m.clickSong(QStringLiteral("Harbour Lights"), {}, Qt::RightButton);
        QTRY_VERIFY(m.menuRow(QStringLiteral("Remove 2 Songs from Library…")));
        m.chooseMenuRow(QStringLiteral("Add to Playlist"));
        m.chooseMenuRow(QStringLiteral("New Playlist"));
        QTRY_COMPARE(m.playlists().all().size(), before + 1);
        QCOMPARE(m.playlists().all().constLast().songs.size(), 2);

        // An unselected row's menu acts on that song alone and selects it.
        m.clickSong(QStringLiteral("Slow Harbour"), {}, Qt::RightButton);
        QTRY_VERIFY(m.menuRow(QStringLiteral("Remove from Library…")));
        QTRY_COMPARE(m.selectedTitles(), QStringList{"Slow Harbour"});
        m.chooseMenuRow(QStringLiteral("Add to Favourites"));
        QString slowHarbour;
        for (const Track &song : m.player().library()) {
            if (song.title == u"Slow Harbour")
                slowHarbour = song.id;
        }
        QTRY_VERIFY(m.playlists().favouriteIDs().contains(slowHarbour));
    }

    void selectAllThenBackspaceAsksToRemoveButTheSearchFieldOnlyEdits()
    {
        MusicLibraryScene m;
        QVERIFY(m.start(QStringLiteral("songs")));
        QTRY_COMPARE(m.rows().size(), 5);
        m.clickSong(QStringLiteral("Copper Sky"));
        QTest::keyClick(m.s.window, Qt::Key_A, Qt::ControlModifier);
        QTRY_COMPARE(m.selectedTitles().size(), 5);
        QTest::keyClick(m.s.window, Qt::Key_Backspace);
        QTRY_VERIFY(m.confirm().hasRequest());
        QCOMPARE(m.confirm().title(), QStringLiteral("Remove 5 songs from your library?"));
        m.confirm().answer(false);
        QTRY_VERIFY(!m.confirm().hasRequest());
        QTest::keyClick(m.s.window, Qt::Key_Backspace, Qt::ControlModifier);
        QTRY_VERIFY(m.confirm().hasRequest());
        QCOMPARE(m.confirm().title(), QStringLiteral("Remove 5 songs from your library?"));
        m.confirm().answer(false);
        QTRY_VERIFY(!m.confirm().hasRequest());
        QCOMPARE(m.player().library().size(), 5);

        m.click(m.named("librarySearch"));
        m.s.type(QStringLiteral("salt"));
        QTRY_COMPARE(m.rowTitles(), QStringList{"Salt Wind"});
        QTest::keyClick(m.s.window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m.s.window, Qt::Key_Backspace);
        QTRY_COMPARE(m.rows().size(), 5);
        QVERIFY(!m.confirm().hasRequest());
    }

    // The keys need no focus on the page: closing the window after a row was pressed, and
    // opening it again, leaves them with the new page, and the system shuts down cleanly.
    void closingTheWindowAfterPressingARowHandsTheKeysToTheNextPage()
    {
        MusicLibraryScene m;
        QVERIFY(m.start(QStringLiteral("songs")));
        QTRY_COMPARE(m.rows().size(), 5);
        m.clickSong(QStringLiteral("Paper Boats"));
        QTRY_COMPARE(m.selectedTitles(), QStringList{"Paper Boats"});

        QTest::keyClick(m.s.window, Qt::Key_W, Qt::ControlModifier);
        QTRY_VERIFY(!m.s.system().windows().isOpen(AppID::music));
        QTRY_VERIFY(!m.named("musicLibrary"));
        QTest::keyClick(m.s.window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m.s.window, Qt::Key_Backspace, Qt::ControlModifier);
        QVERIFY(!m.confirm().hasRequest());

        m.s.system().windows().open(AppID::music);
        QTRY_COMPARE(m.rows().size(), 5);
        QTRY_COMPARE(m.s.system().windows().focusedApp(), AppID::music);
        QTest::keyClick(m.s.window, Qt::Key_A, Qt::ControlModifier);
        QTRY_COMPARE(m.selectedTitles().size(), 5);
        m.clickSong(QStringLiteral("Harbour Lights"));
        QTRY_COMPARE(m.selectedTitles(), QStringList{"Harbour Lights"});
    }

    // The confirm dialog outlives the window: a removal confirmed after the page that asked was
    // closed still takes the song out of the library.
    void aRemovalConfirmedAfterTheWindowClosedStillHappens()
    {
        MusicLibraryScene m;
        QVERIFY(m.start(QStringLiteral("songs")));
        QTRY_COMPARE(m.rows().size(), 5);
        m.clickSong(QStringLiteral("Paper Boats"));
        QTRY_COMPARE(m.selectedTitles(), QStringList{"Paper Boats"});
        QTest::keyClick(m.s.window, Qt::Key_Backspace);
        QTRY_VERIFY(m.confirm().hasRequest());

        const QPointer<QQuickItem> page(m.named("musicLibrary"));
        QTest::keyClick(m.s.window, Qt::Key_W, Qt::ControlModifier);
        QTRY_VERIFY(!m.s.system().windows().isOpen(AppID::music));
        QTRY_VERIFY(!page);
        QVERIFY(m.confirm().hasRequest());
        MusicServices &music = m.s.services.root().music();
        QSignalSpy removed(&music.browsing().songActions(m.s.services.root().fileOperations()), &LibrarySongActions::removed);
        m.confirm().answer(true);
        QTRY_COMPARE(removed.count(), 1);
        m.s.system().windows().open(AppID::music);
        QTRY_COMPARE(m.rowTitles(), (QStringList{"Copper Sky", "Harbour Lights", "Salt Wind", "Slow Harbour"}));
    }

    // Under Now Playing the Library page lives on unseen: neither its keys nor the Edit commands
    // reach its songs.
    void nowPlayingKeepsTheKeysFromTheHiddenLibrary()
    {
        MusicLibraryScene m;
        QVERIFY(m.start(QStringLiteral("songs")));
        QTRY_COMPARE(m.rows().size(), 5);
        m.clickSong(QStringLiteral("Harbour Lights"));
        QTRY_COMPARE(m.selectedTitles(), QStringList{"Harbour Lights"});

        m.s.system().pages().setMusicPage(MusicPage::nowPlaying);
        QTRY_VERIFY(m.named("musicFullPage") && !m.named("musicFrame"));
        for (const auto &[key, modifiers] : {std::pair{Qt::Key_Backspace, Qt::KeyboardModifiers{}},
                                             std::pair{Qt::Key_Backspace, Qt::KeyboardModifiers{Qt::ControlModifier}},
                                             std::pair{Qt::Key_A, Qt::KeyboardModifiers{Qt::ControlModifier}}}) {
            QTest::keyClick(m.s.window, key, modifiers);
            QVERIFY(!m.confirm().hasRequest());
        }

        m.s.system().pages().setMusicPage(MusicPage::library);
        QTRY_VERIFY(!m.named("musicFullPage"));
        QTRY_COMPARE(m.rows().size(), 5);
        QCOMPARE(m.selectedTitles(), QStringList{"Harbour Lights"});
    }

    void newPlaylistRenameAndDelete()
    {
        MusicLibraryScene m;
        QVERIFY(m.start(QStringLiteral("playlists")));
        // Playlists of the earlier tests stay in the program's file.
        const qsizetype before = m.playlists().all().size();
        QTRY_COMPARE(m.text("pageSubtitle"), before == 0 ? QStringLiteral("1 playlist")
                                            : QStringLiteral("%1 playlists").arg(before + 1));
        MusicLibraryScene::trigger(m.named("newPlaylistButton"));
        QTRY_VERIFY(m.named("playlistHeader"));
        QCOMPARE(m.playlists().all().size(), before + 1);
        const QUuid id = m.playlists().all().constLast().id;
        const QString first = m.playlists().all().constLast().name;
        QTRY_COMPARE(m.backText(), QStringLiteral("Playlists"));
        QCOMPARE(m.text("playlistHint"),
                 QStringLiteral("Add songs from Songs or Albums: right-click a song and choose Add to Playlist."));

        QQuickItem *field = m.named("playlistNameField");
        m.click(field);
        QTest::keyClick(m.s.window, Qt::Key_A, Qt::ControlModifier);
        m.s.type(QStringLiteral("Road Trip"));
        QTest::keyClick(m.s.window, Qt::Key_Return);
        QTRY_COMPARE(m.playlists()[id]->name, QStringLiteral("Road Trip"));

        // Empty keeps the old name; Backspace in the field only edits.
        QTest::keyClick(m.s.window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m.s.window, Qt::Key_Backspace);
        QTest::keyClick(m.s.window, Qt::Key_Return);
        QCOMPARE(m.playlists()[id]->name, QStringLiteral("Road Trip"));
        QVERIFY(!m.confirm().hasRequest());

        // Leaving the field commits.
        m.s.type(QStringLiteral("Drive"));
        m.click(m.named("playlistCount"));
        QTRY_COMPARE(m.playlists()[id]->name, QStringLiteral("Drive"));
        QVERIFY(first != QStringLiteral("Drive"));

        MusicLibraryScene::trigger(m.named("playlistDelete"));
        QTRY_VERIFY(m.confirm().hasRequest());
        QCOMPARE(m.confirm().title(), QStringLiteral("Delete “Drive”?"));
        QCOMPARE(m.confirm().message(), QStringLiteral("The songs stay in your library."));
        m.confirm().answer(true);
        QTRY_COMPARE(m.playlists().all().size(), before);
        QVERIFY(!m.playlists()[id]);
        QTRY_VERIFY(m.named("libraryRootPage"));
    }

    void albumToArtistToAlbumThenBackThreeTimes()
    {
        MusicLibraryScene m;
        QVERIFY(m.start(QStringLiteral("albums")));
        QTRY_COMPARE(m.shown(QStringLiteral("albumCell")).size(), 3);
        const std::optional<QRectF> tidewater = SceneQuery::settledPlace([&]() -> QQuickItem * {
            for (QQuickItem *cell : m.shown(QStringLiteral("albumCell"))) {
                if (!SceneQuery::textsHolding(cell, QStringLiteral("Tidewater")).isEmpty())
                    return cell;
            }
            return nullptr;
        });
        QVERIFY(tidewater);
        QTest::mouseClick(m.s.window, Qt::LeftButton, {}, tidewater->center().toPoint());
        QTRY_COMPARE(m.text("albumTitle"), QStringLiteral("Tidewater"));
        QTRY_COMPARE(m.rowTitles(), (QStringList{"Harbour Lights", "Salt Wind"}));
        QCOMPARE(m.backText(), QStringLiteral("Albums"));

        m.click(m.named("albumArtistLink"));
        QTRY_COMPARE(m.text("artistPageName"), QStringLiteral("Mira Vale"));
        QCOMPARE(m.backText(), QStringLiteral("Tidewater"));

        m.clickCell("albumCell");
        QTRY_COMPARE(m.text("albumTitle"), QStringLiteral("Tidewater"));
        QCOMPARE(m.backText(), QStringLiteral("Mira Vale"));

        m.click(m.named("subpageBack"));
        QTRY_COMPARE(m.text("artistPageName"), QStringLiteral("Mira Vale"));
        QCOMPARE(m.backText(), QStringLiteral("Tidewater"));
        m.click(m.named("subpageBack"));
        QTRY_COMPARE(m.text("albumTitle"), QStringLiteral("Tidewater"));
        QCOMPARE(m.backText(), QStringLiteral("Albums"));
        m.click(m.named("subpageBack"));
        QTRY_VERIFY(m.named("libraryRootPage"));
        QCOMPARE(m.text("pageSubtitle"), QStringLiteral("3 albums"));
    }

    // The page that leaves moves with the navigation too: opening an album sends a picture of the
    // albums out to the left while the album comes in; going back sends the album out to the right.
    void theLeavingPageSlidesTheWayOfTheNavigation()
    {
        MusicLibraryScene m;
        QVERIFY(m.start(QStringLiteral("albums")));
        QTRY_COMPARE(m.shown(QStringLiteral("albumCell")).size(), 3);
        QQuickItem *leaving = RunningSystem::named(m.s.window->contentItem(), QStringLiteral("libraryLeavingPage"));
        QVERIFY(leaving && !leaving->isVisible());
        // Stepped time while each slide runs, so that it is seen under way however slow the machine.
        const auto slideAfterClickingAt = [&](QPointF place, const std::function<bool()> &underWay) {
            SteppedAnimationTime time;
            time.install();
            // The navigation waits for a frame to picture the leaving page, and frames still come
            // on the system's clock: each step lets them.
            const auto step = [&time] {
                QTest::qWait(4);
                time.step(16);
            };
            QTest::mouseClick(m.s.window, Qt::LeftButton, {}, place.toPoint());
            for (int ms = 0; ms < 5000 && !(leaving->isVisible() && underWay()); ms += 16)
                step();
            const bool seen = leaving->isVisible() && underWay();
            for (int ms = 0; ms < 5000 && leaving->isVisible(); ms += 16)
                step();
            time.uninstall();
            return seen && !leaving->isVisible();
        };

        const std::optional<QRectF> cell = SceneQuery::settledPlace([&] { return m.named("albumCell"); });
        QVERIFY(cell);
        QVERIFY(slideAfterClickingAt(cell->center(), [&] { return leaving->x() < 0 && leaving->x() > -leaving->width(); }));
        QTRY_VERIFY(m.named("albumTitle"));

        const std::optional<QRectF> back = SceneQuery::settledPlace([&] { return m.named("subpageBack"); });
        QVERIFY(back);
        QVERIFY(slideAfterClickingAt(back->center(), [&] { return leaving->x() > 0 && leaving->x() < leaving->width(); }));
        QTRY_VERIFY(m.named("libraryRootPage"));
    }
};

ORVO_TEST_MAIN(MusicLibrarySceneTest)
#include "tst_musiclibrary_scene.moc"
