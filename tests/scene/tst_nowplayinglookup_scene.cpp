/*
 * Boots the whole system against a local HTTP server that withholds its lyrics answer, so one test
 * can look at Now Playing both during the lookup and after it. The scene struct prepares the held
 * answer, points the lookup at the server and waits for the song library. The test then plays and
 * pauses one song, opens the page, and checks the waiting state before it releases the answer.
 * That order is needed: released any earlier, the lines could replace the dots before they were
 * seen.
 */
#include "Model/Areas/MusicServices.h"
#include "Model/Music/Library/Sources/MusicSources.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Music/Player/PlayerLibrary.h"
#include "Model/SystemState/SystemState.h"

#include "LoopbackHttpServer.h"
#include "MusicLibraryFixture.h"
#include "RunningSystem.h"
#include "SceneQuery.h"
#include "TestMain.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {

// The running system with Music on Now Playing over the five fixture songs, its synced lyrics
// served by a loopback lrclib that holds every answer until released.
struct NowPlayingLookupScene
{
    // Declared first: the system's requests reach it until the system is gone.
    LoopbackHttpServer server;
    QTemporaryDir songs;
    // Null until start() makes it, so the helpers below need start() first. As the last member it
    // is destroyed first, before the song folder and the server.
    std::unique_ptr<RunningSystem> s;

    bool start()
    {
        const QString synced = QStringLiteral("[00:00.20]Paper boats on the harbour\n[00:01.20]Folded out of morning light\n"
                                              "[00:02.20]Sailing where the tide goes\n");
        // Registered before the system exists, so that even its first lookup is held.
        server.answer(QStringLiteral("/api/get"),
                      {.body = QJsonDocument(QJsonObject{{QStringLiteral("syncedLyrics"), synced}}).toJson(), .hold = true});
        s = std::make_unique<RunningSystem>(QVariantMap{{QStringLiteral("music.lookupServices"), QVariantMap{
            {QStringLiteral("lrclib"), server.base().toString()}}}});
        // The songs are written before the system starts; a failure of either step ends the setup
        // at once.
        if (!MusicLibraryFixture::write(songs.path()) || !s->start())
            return false;
        MusicServices &music = s->services.root().music();
        music.disk().sources().add({songs.path()});
        s->system().pages().setMusicPage(MusicPage::library);
        s->system().windows().open(AppID::music);
        // The songs arrive some time after the source is added, so the count is polled until the
        // limit.
        return QTest::qWaitFor([&] { return music.player().library().size() == 5; }, OrvoTest::kWaitMs);
    }

    MusicPlayer &player() { return s->services.root().music().player(); }
    // The first visible match; value(0) on an empty list gives null, which lets the tests ask for
    // absence with a plain !named().
    QQuickItem *named(const char *name) { return SceneQuery::visibleNamed(s->window->contentItem(), QString::fromLatin1(name)).value(0); }
    QStringList lyricTexts()
    {
        QStringList texts;
        for (QQuickItem *line : SceneQuery::visibleNamed(s->window->contentItem(), QStringLiteral("lyricLineView")))
            texts.append(line->property("text").toString());
        return texts;
    }
};

} // namespace

// Now Playing while the playing song's lyrics are looked up online: waiting dots, then the lines.
class NowPlayingLookupSceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void waitingDotsThenTheLinesTheLookupFound()
    {
        NowPlayingLookupScene m;
        QVERIFY(m.start());
        const QList<Track> library = m.player().library();
        // The iterator points into the local copy of the list, so it stays valid whatever the
        // player does with its own.
        const auto song = std::find_if(library.cbegin(), library.cend(),
                                       [](const Track &track) { return track.title == u"Paper Boats"; });
        QVERIFY(song != library.cend());
        m.player().play(*song, library);
        QTRY_VERIFY(m.player().isPlaying());
        m.player().pause();
        m.s->system().pages().setMusicPage(MusicPage::nowPlaying);

        QTRY_VERIFY(m.named("nowPlayingWaitingDots"));
        // The dots can show before the request has reached the server, so its arrival is awaited
        // separately before the log is read.
        QTRY_VERIFY(m.server.requestCount(QStringLiteral("/api/get")) > 0);
        const QList<LoopbackHttpServer::Request> asked = m.server.log();
        QVERIFY(std::any_of(asked.cbegin(), asked.cend(), [](const LoopbackHttpServer::Request &request) {
            return request.queryValue(QStringLiteral("track_name")) == u"Paper Boats"
                && request.queryValue(QStringLiteral("artist_name")) == u"Juno Park";
        }));
        // A pending lookup must not look like one that found nothing: neither the empty notice nor
        // a line may show while the answer is held.
        QVERIFY(!m.named("noLyrics"));
        QVERIFY(m.lyricTexts().isEmpty());

        m.server.release(QStringLiteral("/api/get"));
        QTRY_VERIFY(m.lyricTexts().contains(QStringLiteral("Paper boats on the harbour")));
        QTRY_VERIFY(!m.named("nowPlayingWaitingDots"));
        QTRY_VERIFY(!m.named("noLyrics"));
    }
};

// The test class has Q_OBJECT in a .cpp file, so the moc output for it has to be included after
// this line.
ORVO_TEST_MAIN(NowPlayingLookupSceneTest)
#include "tst_nowplayinglookup_scene.moc"
