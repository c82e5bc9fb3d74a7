/*
 * Runs the full system over a temporary song folder and checks the lyrics of one paused song:
 * importing a file, fading in translations, and showing its writers. The scene's start()
 * optionally puts lyrics into the cache, then adds the songs, plays the chosen one and opens the
 * page, so each test begins with the lyrics column visible. Translation requests go to a local
 * server whose log shows what was asked and when. A small observer object records how opaque a
 * translation is when its text arrives, which polling could miss.
 */
#include "Model/Areas/MusicServices.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/Music/App/NowPlayingModel.h"
#include "Model/Music/Library/Cache/MusicCache.h"
#include "Model/Music/Library/MusicLibraryDisk.h"
#include "Model/Music/Library/Sources/MusicSources.h"
#include "Model/Music/Library/TrackIdentity.h"
#include "Model/Music/Lyrics/LyricsFiles.h"
#include "Model/Music/Lyrics/LyricsStore.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/UserDefaults.h"

#include "LoopbackHttpServer.h"
#include "MusicLibraryFixture.h"
#include "RunningSystem.h"
#include "SceneQuery.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Serves as lyrics, as the expected request text and as the base of the expected translations, so
// a change here carries through the whole translation test. The language must still be recognised
// as French.
const QStringList kNowPlayingLyricsFrench{
    QStringLiteral("Les bateaux de papier dorment sur le port"),
    QStringLiteral("Pliés dans la lumière du matin qui se lève"),
    QStringLiteral("Ils partent avec la marée vers la mer"),
    QStringLiteral("Et nous restons ensemble sur le quai jusqu'au soir"),
};

// The running system with Music on Now Playing over the five fixture songs, Paper Boats loaded and
// paused; every translation comes from a loopback translator that puts "EN " before each line.
// Reads a translation's opacity as its line takes the translation, once every binding on it has
// followed, into the first value seen of all the lines.
class OpacityWhenTranslated : public QObject
{
    Q_OBJECT

public:
    // The reader is a child of the translation item and is deleted with it, so the test can create
    // it with new and keep no pointer. All readers share one value through first.
    OpacityWhenTranslated(QQuickItem *translation, std::shared_ptr<double> first)
        : QObject(translation)
        , m_translation(translation)
        , m_first(std::move(first))
    {
        QQuickItem *line = translation->parentItem();
        // Climbs to the nearest ancestor that has a translation property; indexOfProperty gives -1
        // for an item without one. If none is found nothing is connected, and the shared value
        // keeps its starting number.
        while (line && line->metaObject()->indexOfProperty("translation") < 0)
            line = line->parentItem();
        // The signal is looked up by name at run time because line is known here only as a
        // QQuickItem, which has no such signal in C++.
        if (line)
            connect(line, SIGNAL(translationChanged()), this, SLOT(read()));
    }

private Q_SLOTS:
    void read()
    {
        // Only the first reading counts. Starting from -1, a reading of 0 is stored, and later
        // readings fail the < 0 test. Lines that are not visible are passed over, since their
        // opacity says nothing about the fade.
        if (*m_first < 0 && m_translation->isVisible())
            *m_first = m_translation->opacity();
    }

private:
    QQuickItem *m_translation;
    // Negative means that no reader has seen a visible translation yet.
    std::shared_ptr<double> m_first;
};

// Helpers need start() to have succeeded, since s is null before it. The destructor's body runs
// before the members are destroyed, which is why the pending deletions there still find the system
// alive.
struct NowPlayingLyricsScene
{
    // Declared first: the system's requests reach it until the system is gone.
    LoopbackHttpServer server;
    QTemporaryDir songs;
    // Set as the remembered folder for lyrics imports, so the file panel opens where the test put
    // its files.
    QTemporaryDir downloads;
    std::unique_ptr<RunningSystem> s;

    // The file panel's window, closed during the test, is deleted later; it must go while the
    // system still exists.
    ~NowPlayingLyricsScene() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Empty cachedLyrics leaves the cache untouched, and kind then has no effect. Returns false as
    // soon as a step fails or a wait runs out.
    bool start(const QByteArray &cachedLyrics = {}, LyricsFiles::Kind kind = LyricsFiles::Kind::lrc)
    {
        // Answers with nested arrays: a list of segments first, then null, then the language. Each
        // segment holds the translated line, its source line and two nulls.
        server.fallback([](const LoopbackHttpServer::Request &request) {
            QJsonArray segments;
            const QStringList lines = request.formValue(QStringLiteral("q")).split(u'\n');
            for (qsizetype i = 0; i < lines.size(); ++i) {
                // Each line but the last keeps its newline, so the joined segments have as many
                // lines as the request. For "a\nb" they are "EN a\n" and "EN b".
                const QString line = QStringLiteral("EN ") + lines[i] + (i + 1 < lines.size() ? QStringLiteral("\n") : QString());
                segments.append(QJsonArray{line, lines[i], QJsonValue(), QJsonValue()});
            }
            return LoopbackHttpServer::Answer{200, QJsonDocument(QJsonArray{segments, QJsonValue(), QStringLiteral("fr")}).toJson()};
        });
        // Lyrics start switched on and translation off, so the first translation request can only
        // follow a click on the button.
        s = std::make_unique<RunningSystem>(QVariantMap{
            {QStringLiteral("music.lookupServices"), QVariantMap{{QStringLiteral("translation"), server.base().toString()}}},
            {FolderPickerCenter::rememberPrefix() + QLatin1String(NowPlayingModel::kLyricsRememberKey), downloads.path()},
            {QLatin1String(NowPlayingModel::kShowLyricsKey), true},
            {QLatin1String(NowPlayingModel::kTranslationKey), false}});
        if (!MusicLibraryFixture::write(songs.path()) || !s->start())
            return false;
        MusicServices &music = s->services.root().music();
        // The ID is worked out from the path alone, before the library has read the folder. That
        // lets the lyrics be cached under it ahead of the song.
        const QString id = trackID(QDir(songs.path()).filePath(QStringLiteral("05 Paper Boats.flac")));
        if (!cachedLyrics.isEmpty()) {
            // Opening a QFile for writing does not create missing folders, so the cache folder is
            // made first.
            QDir().mkpath(music.disk().cache().lyrics());
            QFile file(LyricsFiles::path(music.disk().cache().lyrics(), id, kind));
            // A short write counts as failure too. The file closes at the end of this block, so
            // its contents are on disk before the song source is added.
            if (!file.open(QIODevice::WriteOnly) || file.write(cachedLyrics) != cachedLyrics.size())
                return false;
        }
        music.disk().sources().add({songs.path()});
        s->system().windows().open(AppID::music);
        if (!QTest::qWaitFor([&] { return music.player().library().size() == 5; }, OrvoTest::kWaitMs))
            return false;
        const QList<Track> library = music.player().library();
        const auto song = std::find_if(library.cbegin(), library.cend(), [&](const Track &track) { return track.id == id; });
        if (song == library.cend())
            return false;
        // Playback is awaited before the pause, so the song is the current one and its position
        // then stays still while the page is examined.
        music.player().play(*song, library);
        if (!QTest::qWaitFor([&] { return music.player().isPlaying(); }, OrvoTest::kWaitMs))
            return false;
        music.player().pause();
        s->system().pages().setMusicPage(MusicPage::nowPlaying);
        return QTest::qWaitFor([&] { return named("nowPlayingLyrics"); }, OrvoTest::kWaitMs);
    }

    MusicServices &music() { return s->services.root().music(); }
    QList<QQuickItem *> shown(const QString &name) { return SceneQuery::visibleNamed(s->window->contentItem(), name); }
    QQuickItem *named(const char *name) { return shown(QString::fromLatin1(name)).value(0); }
    QStringList texts(const QString &name)
    {
        QStringList found;
        for (QQuickItem *item : shown(name))
            found.append(item->property("text").toString());
        return found;
    }
    // Takes a function instead of an item because the scene may replace the item during the wait;
    // each try looks it up afresh. If the item never settles, the check fails the test and returns
    // without clicking.
    void click(const std::function<QQuickItem *()> &find)
    {
        QTRY_VERIFY(find() && RunningSystem::settled(find()));
        QTest::mouseClick(s->window, Qt::LeftButton, {}, SceneQuery::centreOf(find()));
    }
    // Matches the whole file name among the visible rows and gives the name's text item, or null
    // if there is none.
    QQuickItem *panelRow(const QString &name)
    {
        for (QQuickItem *text : shown(QStringLiteral("filePanelRowName"))) {
            if (text->property("text").toString() == name)
                return text;
        }
        return nullptr;
    }
};

} // namespace

// Now Playing's lyrics in the running system with mouse and keys: a file imported through the
// file panel, and machine translations that fade in under French lines.
class NowPlayingLyricsSceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void importLyricsThroughTheFilePanel()
    {
        NowPlayingLyricsScene m;
        {
            // The inner block closes the file, which flushes it before the panel can list or read
            // it.
            QFile file(QDir(m.downloads.path()).filePath(QStringLiteral("paper boats.lrc")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[00:00.50]Paper boats on the harbour\n[00:01.50]Folded out of morning light\n");
        }
        {
            QFile other(QDir(m.downloads.path()).filePath(QStringLiteral("cover.png")));
            QVERIFY(other.open(QIODevice::WriteOnly));
        }
        QVERIFY(m.start());
        QTRY_VERIFY(m.named("noLyrics"));

        m.click([&] { return m.named("importLyricsButton"); });
        QTRY_VERIFY(m.panelRow(QStringLiteral("paper boats.lrc")));
        // A file that holds no lyrics is listed as well; the panel does not hide it.
        QVERIFY(m.panelRow(QStringLiteral("cover.png")));
        m.click([&] { return m.panelRow(QStringLiteral("paper boats.lrc")); });
        // The click picks the row and Return confirms the choice.
        QTest::keyClick(m.s->window, Qt::Key_Return);

        QTRY_COMPARE(m.texts(QStringLiteral("lyricLineView")),
                     (QStringList{QStringLiteral("Paper boats on the harbour"), QStringLiteral("Folded out of morning light")}));
        QTRY_VERIFY(!m.named("noLyrics"));
        QVERIFY(!m.named("filePanelSidebar"));
        // The imported lyrics must also be in the cache under the song's ID, where start() puts
        // cached lyrics for the other tests.
        const QString id = m.music().lyrics().trackIDText();
        QVERIFY(QFile::exists(LyricsFiles::path(m.music().disk().cache().lyrics(), id, LyricsFiles::Kind::lrc)));
    }

    void translationsFadeInUnderTheLines()
    {
        NowPlayingLyricsScene m;
        QByteArray lrc;
        // Gives each line an odd second, padded to two digits: i = 0 becomes [00:01.00] and i = 3
        // becomes [00:07.00].
        for (int i = 0; i < kNowPlayingLyricsFrench.size(); ++i)
            lrc += QStringLiteral("[00:%1.00]%2\n").arg(i * 2 + 1, 2, 10, QLatin1Char('0')).arg(kNowPlayingLyricsFrench[i]).toUtf8();
        QVERIFY(m.start(lrc));
        QTRY_COMPARE(m.texts(QStringLiteral("lyricLineView")), kNowPlayingLyricsFrench);
        // While no language is known, value_or gives an empty string, so the comparison goes on
        // polling instead of reading an empty optional.
        QTRY_COMPARE(m.music().lyrics().language().value_or(QString()), QStringLiteral("fr"));
        QVERIFY(m.shown(QStringLiteral("lineTranslation")).isEmpty());
        // The language was found without asking the server, and nothing is sent while translation
        // is off.
        QCOMPARE(m.server.log().size(), 0);

        QCOMPARE(m.named("translationButton")->property("symbol").toString(), QStringLiteral("translate"));
        // Each translation shows first unseen, then grows opaque: its opacity is read the moment its
        // line takes it, as a slow machine may finish the fade before the next look.
        const auto first = std::make_shared<double>(-1);
        // Uses named() and not visibleNamed(), as the translations are still hidden here. The
        // readers must be attached before the click, or the change they wait for could already
        // have passed.
        for (QQuickItem *translation : SceneQuery::named(m.s->window->contentItem(), QStringLiteral("lineTranslation")))
            new OpacityWhenTranslated(translation, first);
        m.click([&] { return m.named("translationButton"); });
        QTRY_COMPARE(m.shown(QStringLiteral("lineTranslation")).size(), kNowPlayingLyricsFrench.size());
        // A value of -1 would mean that no translation was read, and 1 that it appeared at full
        // strength without a fade.
        QVERIFY2(*first >= 0 && *first < 1, qPrintable(QString::number(*first)));
        // The lambda is called again on each try. all_of is true for an empty list, so the count
        // checked above is what gives this its meaning.
        QTRY_VERIFY([&] {
            const QList<QQuickItem *> shown = m.shown(QStringLiteral("lineTranslation"));
            return std::all_of(shown.cbegin(), shown.cend(), [](const QQuickItem *item) { return item->opacity() == 1; });
        }());
        QStringList expected;
        for (const QString &line : kNowPlayingLyricsFrench)
            expected.append(QStringLiteral("EN ") + line);
        QCOMPARE(m.texts(QStringLiteral("lineTranslation")), expected);

        const QList<LoopbackHttpServer::Request> asked = m.server.log();
        // The four lines travel in one request, joined by newlines, rather than in one request
        // each.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().queryValue(QStringLiteral("tl")), QStringLiteral("en"));
        QCOMPARE(asked.first().formValue(QStringLiteral("q")), kNowPlayingLyricsFrench.join(u'\n'));
    }

    // Writers that a lookup finds for the playing song show under its lyrics, synced or not.
    void theWritersFooterFollowsTheSong_data()
    {
        // Qt Test runs the test of the same name once per row. The line column names the item to
        // count, because timed and untimed lyrics are drawn by different items.
        QTest::addColumn<LyricsFiles::Kind>("kind");
        QTest::addColumn<QByteArray>("lyrics");
        QTest::addColumn<QString>("line");
        QTest::newRow("synced") << LyricsFiles::Kind::lrc
                                << QByteArray("[00:00.50]Paper boats on the harbour\n[00:01.50]Folded out of morning light\n")
                                << QStringLiteral("lyricLineView");
        QTest::newRow("untimed") << LyricsFiles::Kind::txt
                                 << QByteArray("Paper boats on the harbour\nFolded out of morning light\n")
                                 << QStringLiteral("untimedLine");
    }

    void theWritersFooterFollowsTheSong()
    {
        QFETCH(LyricsFiles::Kind, kind);
        QFETCH(QByteArray, lyrics);
        QFETCH(QString, line);
        NowPlayingLyricsScene m;
        QVERIFY(m.start(lyrics, kind));
        QTRY_COMPARE(m.shown(line).size(), 2);
        QVERIFY(m.shown(QStringLiteral("writersFooter")).isEmpty());

        // start() has left a song loaded, so current() can be dereferenced. The test edits a copy
        // and hands it back under the same ID, as a lookup's result would change the song without
        // reloading it.
        Track song = *m.music().player().current();
        song.writers = QStringList{QStringLiteral("Ada Moreno"), QStringLiteral("Ben Okafor")};
        m.music().player().replaceTracks({{song.id, song}});
        QTRY_COMPARE(m.shown(QStringLiteral("writersFooter")).size(), 1);
        const QString footer = m.texts(QStringLiteral("writersFooter")).constFirst();
        // Checks the parts and not the whole text, so the separator between the names is left
        // open.
        QVERIFY2(footer.contains(QLatin1String("Written by:")) && footer.contains(QLatin1String("Ada Moreno"))
                     && footer.contains(QLatin1String("Ben Okafor")),
                 qPrintable(footer));
    }
};

ORVO_TEST_MAIN(NowPlayingLyricsSceneTest)
#include "tst_nowplayinglyrics_scene.moc"
