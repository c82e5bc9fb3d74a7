/*
 * Starts the whole system over a folder of fixture songs and uses the song menu to look up one
 * song's cover. SongMenuLookupScene prepares the catalogue server, the library and the Music
 * window, and finds rows, covers and menu entries by their titles. The test first makes sure that
 * nothing has been searched, then clicks through the menu and follows the result: the search
 * request, the picture's download, the file recorded for the song and the cover in its row.
 */
#include "Model/Areas/MusicServices.h"
#include "Model/Music/Library/Info/MusicInfo.h"
#include "Model/Music/Library/MusicLibraryDisk.h"
#include "Model/Music/Library/Sources/MusicSources.h"
#include "Model/Music/Library/TrackIdentity.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/UserDefaults.h"

#include "LoopbackHttpServer.h"
#include "MusicLibraryFixture.h"
#include "RunningSystem.h"
#include "SceneQuery.h"
#include "TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace {

// Music's song list in the running system over the five fixture songs, the catalogue a loopback
// server that knows the cover of Juno Park's "Small Hours". Every song counts as looked up a moment
// ago, so the launch finds nothing to look up and the catalogue's tokens wait for the user.
struct SongMenuLookupScene
{
    // Declared first: the system's requests reach it until the system is gone.
    LoopbackHttpServer server;
    QTemporaryDir songs;
    // Declared last and so destroyed first, while the song folder and the server still exist.
    std::unique_ptr<RunningSystem> s;

    // Gives false when the songs can't be written, the system doesn't start or the list isn't
    // filled in time. The system must be running before its services are filled in, and the window
    // is opened last.
    bool start()
    {
        const QUrl cover = server.image(QStringLiteral("/art/small-hours.png"), QSize(300, 300));
        // The search answer carries the address of the picture served above, so a lookup that
        // accepts this album goes on to fetch it from the same server.
        server.answer(QStringLiteral("/search"), {200, QJsonDocument(QJsonObject{{QStringLiteral("results"), QJsonArray{QJsonObject{
            {QStringLiteral("collectionName"), QStringLiteral("Small Hours")}, {QStringLiteral("artistName"), QStringLiteral("Juno Park")},
            {QStringLiteral("artworkUrl100"), cover.toString()}}}}}).toJson()});
        s = std::make_unique<RunningSystem>(QVariantMap{{QStringLiteral("music.lookupServices"), QVariantMap{
            {QStringLiteral("storeSearch"), server.base().toString()}}}});
        if (!MusicLibraryFixture::write(songs.path()) || !s->start())
            return false;
        MusicServices &music = s->services.root().music();
        MusicInfoEntry recent;
        recent.checked = true;
        recent.version = 10;
        // Taken from the system's own clock, so the age of the last try is measured on the clock
        // that set it.
        recent.lastTry = s->services.root().clock().now();
        recent.coverTry = recent.lastTry;
        for (const MusicLibraryFixture::Song &song : MusicLibraryFixture::songs())
            music.disk().info().set(trackID(QDir(songs.path()).filePath(song.file)), recent);
        // Added only after every song has its entry. In the other order the library could read
        // songs that don't yet count as looked up.
        music.disk().sources().add({songs.path()});
        s->services.root().defaults().set(QStringLiteral("music.libraryMode"), QStringLiteral("songs"));
        s->system().pages().setMusicPage(MusicPage::library);
        s->system().windows().open(AppID::music);
        // Waits for both, as the player can know the five songs before the list has drawn their
        // rows.
        return QTest::qWaitFor([&] { return music.player().library().size() == 5 && row(QStringLiteral("Paper Boats")); },
                               OrvoTest::kWaitMs);
    }

    // Finds the visible entry whose title label matches exactly, or null.
    QQuickItem *row(const QString &title)
    {
        for (QQuickItem *entry : SceneQuery::visibleNamed(s->window->contentItem(), QStringLiteral("songEntry"))) {
            QQuickItem *name = RunningSystem::named(entry, QStringLiteral("songRowTitle"));
            if (name && name->property("text").toString() == title)
                return entry;
        }
        return nullptr;
    }
    // The picture the row's cover loaded, or nothing while it loads.
    QString cover(const QString &title)
    {
        QQuickItem *entry = row(title);
        QQuickItem *image = entry ? RunningSystem::named(entry, QStringLiteral("artworkImage")) : nullptr;
        // Status 1 is Image.Ready. A missing row, a picture still loading and one that failed all
        // give an empty string.
        return image && image->property("status").toInt() == 1 ? image->parentItem()->property("imageName").toString()
                                                                : QString();
    }
    // Rows without width or not visible are passed over, so an entry counts only once its menu is
    // really shown.
    QQuickItem *menuRow(const QString &title)
    {
        for (QQuickItem *item : RunningSystem::all(s->window->contentItem(), QStringLiteral("menuRow"))) {
            if (item->property("title").toString() == title && item->width() > 0 && item->isVisible())
                return item;
        }
        return nullptr;
    }
};

} // namespace

// The song menu's "Find Artwork and Lyrics" through the mouse: the song is looked up again and its
// placeholder gives way to the cover the catalogue has.
class SongMenuLookupSceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findArtworkAndLyricsReplacesThePlaceholderByTheFoundCover()
    {
        SongMenuLookupScene m;
        QVERIFY(m.start());
        const QString placeholder = QStringLiteral("album-placeholder");
        QTRY_COMPARE(m.cover(QStringLiteral("Paper Boats")), placeholder);
        // No search has been made so far, so any request found later comes from the menu's action.
        QCOMPARE(m.server.requestCount(QStringLiteral("/search")), 0);

        QQuickItem *song = m.row(QStringLiteral("Paper Boats"));
        QTRY_VERIFY(RunningSystem::settled(song));
        QTest::mouseClick(m.s->window, Qt::RightButton, {}, SceneQuery::centreOf(song));
        const QString item = QStringLiteral("Find Artwork and Lyrics");
        // The entry is looked up on each try, as it is not there until the menu opens.
        QTRY_VERIFY(m.menuRow(item) && RunningSystem::settled(m.menuRow(item)));
        QTest::mouseClick(m.s->window, Qt::LeftButton, {}, SceneQuery::centreOf(m.menuRow(item)));

        // The picture's address is known only from the search answer, so once it has been fetched
        // the search is in the log too.
        QTRY_VERIFY(m.server.requestCount(QStringLiteral("/art/small-hours.png")) == 1);
        const QList<LoopbackHttpServer::Request> searches = m.server.requestsTo("GET", QStringLiteral("/search"));
        QVERIFY(!searches.isEmpty());
        QCOMPARE(searches.first().queryValue(QStringLiteral("entity")), QStringLiteral("album"));
        // The search is for the album, so the term is the artist and the album Small Hours, not
        // the song's title.
        QCOMPARE(searches.first().queryValue(QStringLiteral("term")), QStringLiteral("Juno Park Small Hours"));
        // cover() is empty while a picture loads, so being different from the placeholder is not
        // enough by itself.
        QTRY_VERIFY(!m.cover(QStringLiteral("Paper Boats")).isEmpty()
                        && m.cover(QStringLiteral("Paper Boats")) != placeholder);
        // A song without an entry or without artwork gives an empty path here, which then fails
        // the file check below.
        const QString found = m.s->services.root().music().disk().info()[trackID(QDir(m.songs.path()).filePath(
            QStringLiteral("05 Paper Boats.flac")))].value_or(MusicInfoEntry{}).artwork.value_or(QString());
        QVERIFY(QFileInfo(found).isFile());
        // The row must show the very file recorded for the song, not just some other picture.
        QCOMPARE(m.cover(QStringLiteral("Paper Boats")), found);
        // The other songs kept what they had.
        QTRY_VERIFY(!m.cover(QStringLiteral("Copper Sky")).isEmpty() && m.cover(QStringLiteral("Copper Sky")) != placeholder);
    }
};

ORVO_TEST_MAIN(SongMenuLookupSceneTest)
#include "tst_songmenulookup_scene.moc"
