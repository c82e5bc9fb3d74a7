/*
 * Exercises the Music window's models without real sound or the user's own files: the area is
 * built on a null audio output, a manual clock and a temporary folder. Songs are small WAV files
 * written there; showing the app makes the session scan them into the player's library, which the
 * home model follows. Scans, failed lookups and stored sources arrive later through the event
 * loop, so those checks wait, while answers that must be there at once are compared directly. The
 * last test holds a store open on a FIFO to prove that destruction waits for it.
 */
#include "Model/Areas/MusicServices.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/Music/App/FeaturedSong.h"
#include "Model/Music/App/MusicAdding.h"
#include "Model/Music/App/MusicHomeModel.h"
#include "Model/Music/App/SongInfoPanelModel.h"
#include "Model/Music/App/SongInfoRows.h"
#include "Model/Music/Library/Sources/MusicSources.h"
#include "Model/Music/Lookup/SongInfoStore.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Music/Player/MusicSession.h"
#include "Model/Music/Player/PlayerLibrary.h"
#include "Platform/Audio/NullAudioOutput.h"
#include "Platform/UserDefaults.h"

#include "ManualClock.h"
#include "TestMain.h"
#include "WavFile.h"

#include <QDir>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fills in either the bit depth or the bit rate, as the kind of codec calls for, and leaves the
// other unset.
AudioQuality musicAppQuality(const QString &codec, bool lossless, double rate)
{
    AudioQuality quality;
    quality.codec = codec;
    quality.lossless = lossless;
    quality.sampleRate = rate;
    if (lossless)
        quality.bitDepth = 24;
    else
        quality.bitRate = 256;
    return quality;
}

Track musicAppTrack(const QString &id)
{
    Track track;
    track.id = id;
    track.title = id;
    return track;
}

} // namespace

Q_DECLARE_METATYPE(std::optional<AudioQuality>)

// The Music window's decisions: which song Home features and how its quality reads, the details
// panel's rows and its reload when the song changes, and adding sources through the file panel.
class MusicAppModelTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<UserDefaults> m_defaults;

    std::unique_ptr<MusicServices> makeArea()
    {
        const auto path = [this](const char *name) { return m_dir->filePath(QString::fromLatin1(name)); };
        const MusicLibraryPaths paths{path("support/MusicLibrary.json"), path("Music"), path("cache"), path("support"),
                                      path("support/Playlists.json")};
        // The output factory captures the clock object itself, which m_clock keeps alive after
        // this function has returned.
        ManualClock &clock = *m_clock;
        return std::make_unique<MusicServices>(MusicServices::Setup{
            clock, *m_defaults, [&clock] { return std::make_unique<NullAudioOutput>(clock); }, paths, nullptr,
            nullptr});
    }

private Q_SLOTS:
    // QtTest calls this before each test function, so no stored default, source or song carries
    // over from the one before. The Music folder is created because makeArea() names it as a
    // library path.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_clock = std::make_unique<ManualClock>();
        m_defaults = std::make_unique<UserDefaults>(m_dir->filePath(QStringLiteral("defaults.json")), *m_clock);
        QDir(m_dir->path()).mkpath(QStringLiteral("Music"));
    }

    void featuredIsTheLoadedSongElseTheFirst()
    {
        const QList<Track> library{musicAppTrack("a"), musicAppTrack("b")};
        // Nothing loaded and an empty library together leave no song to feature; either one alone
        // is enough.
        QVERIFY(!FeaturedSong::choose(std::nullopt, {}));
        QCOMPARE(FeaturedSong::choose(std::nullopt, library)->id, QStringLiteral("a"));
        QCOMPARE(FeaturedSong::choose(musicAppTrack("b"), library)->id, QStringLiteral("b"));
        // A loaded song outside the library is still the one shown.
        QCOMPARE(FeaturedSong::choose(musicAppTrack("z"), {})->id, QStringLiteral("z"));
    }

    void qualityLineNamesTheKindThenTheDetail_data()
    {
        QTest::addColumn<std::optional<AudioQuality>>("quality");
        QTest::addColumn<QString>("label");

        QTest::newRow("no quality") << std::optional<AudioQuality>() << QString();
        QTest::newRow("lossless at exactly 48 kHz")
            << std::optional(musicAppQuality("FLAC", true, 48000)) << QStringLiteral("Lossless");
        // 48 kHz itself still counts as plain lossless, so the two rows hold the limit from both
        // sides. The lossy row below names its codec instead of a kind.
        QTest::newRow("lossless above 48 kHz")
            << std::optional(musicAppQuality("FLAC", true, 88200)) << QStringLiteral("Hi-Res Lossless");
        QTest::newRow("lossy shows its codec") << std::optional(musicAppQuality("AAC", false, 44100)) << QStringLiteral("AAC");
    }

    void qualityLineNamesTheKindThenTheDetail()
    {
        QFETCH(std::optional<AudioQuality>, quality);
        QFETCH(QString, label);
        const QString line = FeaturedSong::qualityLine(quality);
        // The detail is taken from the quality itself, so this checks the label and the separator.
        // Without a quality the whole line is empty, with no separator left over.
        QCOMPARE(line, quality ? label + QStringLiteral(" · ") + quality->detail() : QString());
    }

    void homeFollowsTheLoadedSongAndTheLibrary()
    {
        const auto area = makeArea();
        MusicHomeModel &home = area->home();
        // Connected before the first scan, so that the count below covers the library's arrival
        // from the start.
        QSignalSpy changed(&home, &MusicHomeModel::featuredChanged);
        QVERIFY(!home.hasFeatured());

        const QString file = m_dir->filePath(QStringLiteral("Music/one.wav"));
        // One second of stereo: 44100 frames of two samples each.
        writeWav(file, 44100, 2, std::vector<float>(44100 * 2, 0.1f));
        area->session().appShown();
        QTRY_COMPARE(area->player().library().size(), 1);
        QVERIFY(home.hasFeatured());
        QVERIFY(!home.loaded());
        // The arrival of the library is reported once, not once for each thing it changes.
        QCOMPARE(changed.size(), 1);
        // The views count the time left from it before the player has loaded the song.
        QCOMPARE(home.property("featured").toMap().value(QStringLiteral("length")).toDouble(),
                 area->player().library().constFirst().length);
        // Keeps the comparison above from passing on two zeros; the file is one second long.
        QVERIFY(area->player().library().constFirst().length > 0.9);

        // Play starts the featured song; then it is the loaded one and Play pauses it.
        home.playOrPause();
        // The song counts as loaded as soon as the call returns, but playing begins later, hence
        // the wait. Pausing takes effect at once.
        QVERIFY(home.loaded());
        QTRY_VERIFY(area->player().isPlaying());
        home.playOrPause();
        QVERIFY(!area->player().isPlaying());
        QCOMPARE(home.featured()->id, area->player().currentTrackId());

        // Now Playing with a song loaded starts nothing else.
        area->player().stop();
        // Counted after stop(), so that only signals sent by startIfIdle() can raise it.
        const qsizetype before = changed.size();
        home.startIfIdle();
        QVERIFY(area->player().hasTrack());
        QVERIFY(changed.size() > before);
    }

    void detailRowsInOrderSkippingEmptyValues()
    {
        SongInfo info;
        info.album = QStringLiteral("Harbour");
        // Three kinds of nothing are mixed in: an empty text here, a list holding only an empty
        // name for the composers, and the credit for mastering with no names. None of them may
        // produce a row.
        info.genre = QString();
        info.releaseDate = QDate(2024, 3, 5);
        info.trackNumber = 3;
        info.trackCount = 12;
        // 187 seconds are 3 · 60 + 7, shown as 3:07.
        info.duration = 187;
        info.writers = {QStringLiteral("Ana"), QStringLiteral("Bo")};
        info.composers = {QString()};
        info.country = QStringLiteral("NO");
        info.credits = {{QStringLiteral("Mixing"), {QStringLiteral("Cy")}}, {QStringLiteral("Mastering"), {}}};

        const FormatLocale locale;
        const QList<SongInfoRows::Row> rows = SongInfoRows::details(info, locale);
        const QList<SongInfoRows::Row> expected{{QStringLiteral("Album"), QStringLiteral("Harbour")},
                                                {QStringLiteral("Released"), QStringLiteral("March 5, 2024")},
                                                {QStringLiteral("Track"), QStringLiteral("3 of 12")},
                                                {QStringLiteral("Length"), QStringLiteral("3:07")},
                                                {QStringLiteral("Written by"), QStringLiteral("Ana, Bo")},
                                                {QStringLiteral("Country"), QStringLiteral("NO")}};
        // The comparison includes the order, which differs from the order of the assignments
        // above: the length follows the track, and the country comes last.
        QCOMPARE(rows, expected);
        QCOMPARE(SongInfoRows::credits(info),
                 (QList<SongInfoRows::Row>{{QStringLiteral("Mixing"), QStringLiteral("Cy")}}));

        // Without a count the row keeps the bare number and drops the "of". Album and Released
        // still come before it, so it stays at index 2.
        info.trackCount.reset();
        QCOMPARE(SongInfoRows::details(info, locale).at(2).value, QStringLiteral("3"));
    }

    void detailsFollowTheShownSong()
    {
        // These sources have no details to give, so only a song the store was told to remember can
        // be loaded.
        NoSongDetailSources sources;
        SongInfoStore store(sources);
        SongInfo known;
        known.album = QStringLiteral("Known");
        store.remember(QStringLiteral("a"), known);

        SongInfoPanelModel panel;
        panel.setStore(&store);
        // The panel already says loading while the store is still idle, so it shows no failure or
        // empty details before the opener has asked for the song.
        QCOMPARE(panel.stateName(), QStringLiteral("loading"));
        // The opener loads the first song; the panel starts nothing for it.
        panel.setTrack({{QStringLiteral("id"), QStringLiteral("a")}});
        QCOMPARE(store.state(), SongInfoStore::State::idle);
        // The remembered details answer within the call, so the state is compared without waiting.
        store.load(musicAppTrack("a"));
        QCOMPARE(panel.stateName(), QStringLiteral("loaded"));
        QCOMPARE(panel.rows().size(), 1);

        // The next song while open: its details replace the old ones instead of staying under
        // the new header.
        panel.setTrack({{QStringLiteral("id"), QStringLiteral("b")}});
        // Nothing is remembered for this song, so the lookup has to run and fail first, which
        // takes turns of the event loop.
        QTRY_COMPARE(panel.stateName(), QStringLiteral("failed"));
        QCOMPARE(panel.message(), QStringLiteral("No details found for this song."));
        QVERIFY(panel.rows().isEmpty());

        // From the second song on the panel loads by itself; this one comes straight from the
        // remembered details, replacing the failure at once.
        panel.setTrack({{QStringLiteral("id"), QStringLiteral("a")}});
        QCOMPARE(panel.stateName(), QStringLiteral("loaded"));
    }

    void addMusicAsksForSongsAndFolders()
    {
        const QUrl music = QUrl::fromLocalFile(m_dir->filePath(QStringLiteral("Music")));
        // No folder is remembered yet, so the start and the fallback are both the music folder.
        const FolderPickerRequest request = MusicAdding::request(*m_defaults, music, [](const QList<QUrl> &) {});
        QCOMPARE(request.mode.kind, FolderPickerMode::Kind::files);
        // Only asks that each pattern is present, so further types may be added; the message names
        // the one that is missing.
        for (const char *pattern : {"*.flac", "*.m4a", "*.alac", "*.wav", "*.wave", "*.aif", "*.aiff", "*.aifc",
                                    "*.caf", "*.mp3", "*.aac", "*.m4b"})
            QVERIFY2(request.mode.types.contains(QString::fromLatin1(pattern)), pattern);
        QCOMPARE(request.title, QStringLiteral("Choose songs or the folders your music is in"));
        QCOMPARE(request.prompt, QStringLiteral("Add"));
        QVERIFY(request.includeMac && request.foldersToo);
        QCOMPARE(request.rememberKey, std::optional<QString>(QStringLiteral("music.add")));
        QCOMPARE(request.start, music);
        QCOMPARE(request.fallback, music);

        const QUrl remembered = QUrl::fromLocalFile(m_dir->filePath(QStringLiteral("elsewhere")));
        // The key is the picker's prefix followed by the request's rememberKey, and the value is a
        // plain path that comes back as a URL. The folder is never created here, so the request
        // uses it without asking whether it exists.
        m_defaults->set(FolderPickerCenter::rememberPrefix() + QStringLiteral("music.add"), remembered.toLocalFile());
        QCOMPARE(MusicAdding::request(*m_defaults, music, {}).start, remembered);
    }

    void addedSourcesAreStoredThenRescannedOnlyWithAPlayer()
    {
        const auto area = makeArea();
        const QString folder = m_dir->filePath(QStringLiteral("Added"));
        QDir().mkpath(folder);
        writeWav(folder + QStringLiteral("/song.wav"), 44100, 2, std::vector<float>(44100 * 2, 0.1f));
        const QString single = m_dir->filePath(QStringLiteral("single.wav"));
        writeWav(single, 44100, 2, std::vector<float>(44100 * 2, 0.1f));

        // No player registered: the sources are stored and nothing scans.
        QSignalSpy added(&area->adding(), &MusicAdding::added);
        area->adding().add({QUrl::fromLocalFile(folder), QUrl::fromLocalFile(single)});
        QVERIFY(added.wait());
        QCOMPARE(area->disk().sources().roots(), (QStringList{folder, single}));
        // A revision still at 0 shows that storing the sources alone did not scan them.
        QCOMPARE(area->library().libraryRevision(), 0);

        // Showing the app brings in the player, and its scan finds both stored sources: the one
        // song in the folder and the single file.
        area->session().appShown();
        QTRY_COMPARE(area->player().library().size(), 2);
        const QString later = m_dir->filePath(QStringLiteral("later.wav"));
        writeWav(later, 44100, 2, std::vector<float>(44100 * 2, 0.1f));
        // With the player there, adding is enough to start a rescan; nothing else here asks for
        // the third song.
        area->adding().add({QUrl::fromLocalFile(later)});
        QTRY_COMPARE(area->player().library().size(), 3);
    }

    // Adding that goes while the chosen sources are still being stored waits for the store: no
    // worker writes on into sources their lender may let go.
    void addingGoneWaitsForTheSourcesBeingStored()
    {
        const auto area = makeArea();
        // Reading a FIFO waits for a writer, as a disk that does not answer keeps its reader.
        const QString held = m_dir->filePath(QStringLiteral("held.json"));
        QVERIFY(::mkfifo(QFile::encodeName(held).constData(), 0600) == 0);
        MusicSources sources(held, m_dir->filePath(QStringLiteral("Music")));
        // Released right before adding is destroyed, so the thread starts its 200 ms at that
        // moment and not while the test is still setting up.
        QSemaphore closing;
        std::atomic<bool> answered = false;
        std::thread answer([&] {
            closing.acquire();
            // Long enough for adding that did not wait to be gone.
            QThread::msleep(200);
            // Opening for writing waits until the reader has opened its end. The reader then sees
            // the end of the file only at the close, and answered is set before that, so a store
            // that was waited for cannot finish while the flag is still false.
            const int fd = ::open(QFile::encodeName(held).constData(), O_WRONLY | O_CLOEXEC);
            answered = true;
            if (fd >= 0)
                ::close(fd);
        });
        {
            // The block ends the life of adding between the release and the reading of the flag,
            // which is the moment being tested.
            MusicAdding adding(sources, area->ref(), area->library());
            adding.add({QUrl::fromLocalFile(m_dir->filePath(QStringLiteral("Music")))});
            closing.release();
        }
        // Read before the join, after which it would be true in any case. The join in turn comes
        // before the check, because a failing QVERIFY returns and destroying a thread that was not
        // joined ends the program.
        const bool answeredBefore = answered;
        answer.join();
        QVERIFY(answeredBefore);
    }
};

ORVO_TEST_MAIN(MusicAppModelTest)

#include "tst_musicappmodel.moc"
