/*
 * Checks how a song's lyrics are chosen, decoded, timed, refreshed and imported, using real files
 * in a temporary folder, and which language a text is taken for. The store tests write files into
 * the fixture's Lyrics folder, call the store, run the event loop until it signals that it has
 * settled, then compare the lines flattened to text such as "1-2 Line one | 2-100 Line two". The
 * store answers asynchronously, so results are read after that wait; where a call should do
 * nothing, pending events are processed and the signal count must stay 0. Fixtures are local to
 * the test functions, so no files pass between tests.
 */
#include "Model/Music/Lyrics/LanguageRecognizer.h"
#include "Model/Music/Lyrics/LyricsFiles.h"
#include "Model/Music/Lyrics/LyricsStore.h"
#include "Platform/HostDisk.h"

#include "LyricLinesText.h"
#include "TestMain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace {

// Lyrics files are named by this ID plus an extension, such as file-abc.lrc. The store is given
// the ID alone and has to find the file itself.
const QString kLyricsStoreTrack = QStringLiteral("file-abc");

// A store over a cache of its own in a temporary folder.
struct LyricsStoreFixture
{
    // The order of the members matters. They are built from top to bottom, so the folder exists
    // before the cache takes its path, and the store comes last. They are destroyed in reverse, so
    // the store is gone before the folder is deleted.
    QTemporaryDir root;
    HostDisk disk;
    MusicCache cache{root.path(), root.path()};
    LyricsStore store{disk, cache};

    QString path(const QString &name) const { return cache.lyrics() + u'/' + name; }

    // Writes a file into the Lyrics folder, dated `age` seconds ago, so that a rewrite is seen.
    void write(const QString &name, const QByteArray &bytes, int age = 0)
    {
        // QFile creates no folders, so the Lyrics folder must exist by now. A QVERIFY that fails
        // in here marks the test as failed but returns only from this helper; the calling test
        // runs on.
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        // The bytes must leave the buffer before the date is set. Written later, on closing, they
        // would give the file a fresh modification time and undo the age.
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-age), QFileDevice::FileModificationTime));
    }

    // Runs one call of the store and waits until it is answered.
    template <typename Call>
    bool settle(Call call)
    {
        // The wait counts only signals that arrive while its event loop runs. An answer given
        // inside the call itself would be missed and end in a timeout, so this suits only calls
        // that settle later.
        QSignalSpy settled(&store, &LyricsStore::settled);
        call();
        return settled.wait(OrvoTest::kWaitMs);
    }

    // The duration shows up in the results: the last LRC line ends at it, and estimated text ends
    // 4 s before it, at 96 for the default of 100.
    bool load(double duration = 100) { return settle([&] { store.load(kLyricsStoreTrack, duration); }); }
    QString shown() const { return lyricLinesText(store.lines()); }
};

// One line from 1 s to 2 s with an agent, which the flattened text shows as "1-2 Word line @v1".
const QByteArray kLyricsStoreTtml = R"(<tt xmlns:ttm="m"><body><p begin="1" end="2" ttm:agent="v1">Word line</p></body></tt>)";
// LRC gives starts only. Line one therefore ends where line two starts, and line two ends with the
// song: "1-2 Line one | 2-100 Line two" for 100 s.
const QByteArray kLyricsStoreLrc = "[00:01.00]Line one\n[00:02.00]Line two";

} // namespace

// The song's lyrics from the cache's Lyrics folder, refreshed when the files change, and imports.
class LyricsStoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row lists file names and, at the same positions, their contents; both lists must have
    // the same length. The expected text shows which file won.
    void kindsInOrder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<QByteArray>>("contents");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<bool>("estimated");
        const QString ttml = kLyricsStoreTrack + QStringLiteral(".ttml");
        const QString lrc = kLyricsStoreTrack + QStringLiteral(".lrc");
        const QString txt = kLyricsStoreTrack + QStringLiteral(".txt");
        QTest::newRow("TTML before LRC") << QStringList{ttml, lrc} << QList<QByteArray>{kLyricsStoreTtml, kLyricsStoreLrc}
                                         << "1-2 Word line @v1" << false;
        // The bytes 0xFF and 0xFE cannot occur in UTF-8, so the TTML is unreadable and the search
        // goes on to the LRC file.
        QTest::newRow("a TTML file not in UTF-8 is passed over")
            << QStringList{ttml, lrc} << QList<QByteArray>{"<tt>\xff\xfe</tt>", kLyricsStoreLrc}
            << "1-2 Line one | 2-100 Line two" << false;
        // The bare & breaks the XML only in the second paragraph. The first one, already complete,
        // must not be shown as a partial result; the whole file is skipped.
        QTest::newRow("a TTML file that is not well-formed is passed over")
            << QStringList{ttml, lrc}
            << QList<QByteArray>{R"(<tt><body><p begin="1" end="2">Word line</p><p begin="2">Rock & roll</p></body></tt>)",
                                 kLyricsStoreLrc}
            << "1-2 Line one | 2-100 Line two" << false;
        QTest::newRow("LRC before text") << QStringList{lrc, txt} << QList<QByteArray>{kLyricsStoreLrc, "plain"}
                                         << "1-2 Line one | 2-100 Line two" << false;
        // The lines share the time from 1.5 s to 96 s. "ab" gets 42 s and "abcd" 52.5 s, so a
        // longer line lasts longer, but not in proportion to its length. The CR of the CRLF must
        // not end up in the text.
        QTest::newRow("text is estimated") << QStringList{txt} << QList<QByteArray>{"ab\r\nabcd"}
                                           << "1.5-43.5 ab | 43.5-96 abcd" << true;
        // The encoder's result is a lazy object that refers to the encoder, so it is turned into a
        // QByteArray here, before the local encoder goes out of scope.
        const auto utf16 = [](QStringConverter::Encoding encoding, const QString &text) {
            QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
            return QByteArray(encoder.encode(text));
        };
        // 0xE9 followed by a space is not valid UTF-8, so the file has to be read as Latin-1 for
        // the accents to come out right.
        QTest::newRow("a Latin-1 LRC file") << QStringList{lrc} << QList<QByteArray>{"[00:01.00]Caf\xe9 cr\xe8me"}
                                            << "1-100 Café crème" << false;
        QTest::newRow("a UTF-16 LRC file with its mark")
            << QStringList{lrc} << QList<QByteArray>{utf16(QStringConverter::Utf16LE, QStringLiteral("[00:01.00]Ça va\n[00:02.00]Ώ"))}
            << "1-2 Ça va | 2-100 Ώ" << false;
        QTest::newRow("big-endian UTF-16 text") << QStringList{txt}
                                                << QList<QByteArray>{utf16(QStringConverter::Utf16BE, QStringLiteral("ab\nabcd"))}
                                                << "1.5-43.5 ab | 43.5-96 abcd" << true;
        // Unlike the two broken files above, this one is well-formed. It counts as found and ends
        // the search with no lines, although an LRC file lies beside it.
        QTest::newRow("a TTML file without lines is empty, LRC not tried")
            << QStringList{ttml, lrc} << QList<QByteArray>{"<tt/>", kLyricsStoreLrc} << "" << false;
        QTest::newRow("a rejected TTML file never counts")
            << QStringList{ttml + QStringLiteral(".rejected")} << QList<QByteArray>{kLyricsStoreTtml} << "" << false;
        // With nothing to read the store must still settle, or the load in the test would time
        // out.
        QTest::newRow("no files") << QStringList{} << QList<QByteArray>{} << "" << false;
    }
    void kindsInOrder()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<QByteArray>, contents);
        QFETCH(QString, lines);
        QFETCH(bool, estimated);
        LyricsStoreFixture lyrics;
        for (qsizetype i = 0; i < names.size(); ++i)
            lyrics.write(names[i], contents[i]);
        QVERIFY(lyrics.load());
        QCOMPARE(lyrics.shown(), lines);
        QCOMPARE(lyrics.store.estimated(), estimated);
        // The track is set whatever was found, also for the rows that end with no lines.
        QCOMPARE(lyrics.store.trackID(), std::optional(kLyricsStoreTrack));
        // The flattened text marks an agent with @, so a lead agent is expected exactly when the
        // expected lines contain one.
        QCOMPARE(lyrics.store.leadAgent().has_value(), lines.contains(u'@'));
    }

    // A load shows what the files hold at once, with language and lead singer, and ends sync mode.
    void loadPublishesTheLyrics()
    {
        LyricsStoreFixture lyrics;
        lyrics.write(kLyricsStoreTrack + QStringLiteral(".ttml"),
                     R"(<tt><body><p begin="1" end="2">The night is young and we are running</p>)"
                     R"(<p begin="2" end="3" agent="v2">through the streets until the morning light</p></body></tt>)");
        // Sync mode is switched on before the spy is made, so the single linesChanged counted
        // below comes from the load. The load ends the mode but leaves the index at 3.
        lyrics.store.setSync(true, 3);
        QSignalSpy changed(&lyrics.store, &LyricsStore::linesChanged);
        QVERIFY(lyrics.load());
        QCOMPARE(changed.size(), 1);
        QVERIFY(!lyrics.store.syncing());
        QCOMPARE(lyrics.store.syncIndex(), 3);
        QCOMPARE(lyrics.store.language(), std::optional(QStringLiteral("en")));
        // Only the second line names an agent, here without a namespace prefix, so the lead is v2
        // although the first line has none.
        QCOMPARE(lyrics.store.leadAgent(), std::optional(QStringLiteral("v2")));
    }

    // A second load of the same synced lyrics reads nothing and keeps the machine translations.
    void loadingTheSameSyncedLyricsKeepsThem()
    {
        LyricsStoreFixture lyrics;
        lyrics.write(kLyricsStoreTrack + QStringLiteral(".lrc"), kLyricsStoreLrc);
        QVERIFY(lyrics.load());
        // Translations are keyed by line index. They serve as a marker: a reload that replaced the
        // lines would drop them, as the refresh test shows.
        lyrics.store.setMachineTranslations({{0, QStringLiteral("Ligne un")}});
        QSignalSpy settled(&lyrics.store, &LyricsStore::settled);
        lyrics.store.load(kLyricsStoreTrack, 100);
        QCoreApplication::processEvents();
        QCOMPARE(settled.size(), 0);
        QCOMPARE(lyrics.store.machineTranslations().size(), 1);
    }

    // Estimated lines are read again while they end before the song does.
    void estimatedLinesReload()
    {
        LyricsStoreFixture lyrics;
        lyrics.write(kLyricsStoreTrack + QStringLiteral(".txt"), "one\ntwo\nthree");
        QVERIFY(lyrics.load(100));
        // The estimate stops 4 s short of the song's 100 s. That counts as ending too early, so
        // even an unchanged duration leads to another read.
        QCOMPARE(lyrics.store.lines().last().end, 96.0);
        QVERIFY2(lyrics.load(100), "ends 4 s before the song: read again");

        LyricsStoreFixture unknown;
        unknown.write(kLyricsStoreTrack + QStringLiteral(".txt"), "one\ntwo\nthree");
        // A duration of 0 stands for an unknown length. The estimate then runs to 236 s or beyond,
        // and a second load with 0 has nothing to improve, so it does not settle again. Once the
        // length is known to be 300 s, the lines are estimated anew and end at 296.
        QVERIFY(unknown.load(0));
        QVERIFY(unknown.store.lines().last().end >= 236);
        QSignalSpy settled(&unknown.store, &LyricsStore::settled);
        unknown.store.load(kLyricsStoreTrack, 0);
        QCoreApplication::processEvents();
        QCOMPARE(settled.size(), 0);
        QVERIFY(unknown.load(300));
        QCOMPARE(unknown.store.lines().last().end, 296.0);
    }

    // Refresh reloads only when the files changed since they were read.
    void refreshFollowsTheFiles()
    {
        LyricsStoreFixture lyrics;
        const QString lrc = kLyricsStoreTrack + QStringLiteral(".lrc");
        const QString ttml = kLyricsStoreTrack + QStringLiteral(".ttml");
        // Both files are dated 60 s back, so that the rewrite further down, dated 30 s back, has a
        // clearly different time however fast the test runs.
        lyrics.write(lrc, kLyricsStoreLrc, 60);
        lyrics.write(ttml, kLyricsStoreTtml, 60);
        QVERIFY(lyrics.load());
        QCOMPARE(lyrics.shown(), QStringLiteral("1-2 Word line @v1"));
        lyrics.store.setMachineTranslations({{0, QStringLiteral("Mot")}});

        // A refresh with unchanged files still settles, so the signal alone does not tell a
        // reload. The surviving translation does.
        QVERIFY(lyrics.settle([&] { lyrics.store.refresh(kLyricsStoreTrack, 100); }));
        QCOMPARE(lyrics.store.machineTranslations().size(), 1);

        // Renaming leaves the modification time as it was, so the store has to notice that the
        // TTML file is gone. It then falls back to the LRC file, and the translations of the old
        // lines go.
        QVERIFY(QFile::rename(lyrics.path(ttml), lyrics.path(ttml + QStringLiteral(".rejected"))));
        QVERIFY(lyrics.settle([&] { lyrics.store.refresh(kLyricsStoreTrack, 100); }));
        QCOMPARE(lyrics.shown(), QStringLiteral("1-2 Line one | 2-100 Line two"));
        QVERIFY(lyrics.store.machineTranslations().isEmpty());

        lyrics.write(lrc, "[00:05.00]New words", 30);
        // In sync mode a refresh is ignored, even though the LRC file has just changed. The change
        // is not lost: the first refresh after the mode ends picks it up.
        lyrics.store.setSync(true, 0);
        QSignalSpy settled(&lyrics.store, &LyricsStore::settled);
        lyrics.store.refresh(kLyricsStoreTrack, 100);
        QCoreApplication::processEvents();
        QCOMPARE(settled.size(), 0);
        lyrics.store.setSync(false, 0);
        QVERIFY(lyrics.settle([&] { lyrics.store.refresh(kLyricsStoreTrack, 100); }));
        QCOMPARE(lyrics.shown(), QStringLiteral("5-100 New words"));
    }

    // Each row starts from an LRC, a TTML and a rejected TTML file. A successful import leaves one
    // lyrics file of the new kind beside the rejected one; a failed import leaves all three.
    void imports_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("lines");
        const QString rejected = kLyricsStoreTrack + QStringLiteral(".ttml.rejected");
        QTest::newRow("LRC in capitals") << "song.LRC" << QByteArray("[00:03.00]Imported")
                                         << QStringList{kLyricsStoreTrack + QStringLiteral(".lrc"), rejected}
                                         << "3-100 Imported";
        QTest::newRow("any other kind is text") << "song.srt" << QByteArray("ab\nabcd")
                                                << QStringList{kLyricsStoreTrack + QStringLiteral(".txt"), rejected}
                                                << "1.5-43.5 ab | 43.5-96 abcd";
        QTest::newRow("no extension is text") << "lyrics" << QByteArray("ab\nabcd")
                                              << QStringList{kLyricsStoreTrack + QStringLiteral(".txt"), rejected}
                                              << "1.5-43.5 ab | 43.5-96 abcd";
        // One byte over the limit is enough to be refused. The TTML lyrics stay on show because
        // the store still settles on the files it had.
        QTest::newRow("too large: nothing changes")
            << "huge.lrc" << QByteArray(LyricsFiles::kMaximumBytes + 1, 'a')
            << QStringList{kLyricsStoreTrack + QStringLiteral(".lrc"), rejected, kLyricsStoreTrack + QStringLiteral(".ttml")}
            << "1-2 Word line @v1";
        // The empty name makes the test import a path at which no file was created.
        QTest::newRow("missing: nothing changes")
            << "" << QByteArray()
            << QStringList{kLyricsStoreTrack + QStringLiteral(".lrc"), rejected, kLyricsStoreTrack + QStringLiteral(".ttml")}
            << "1-2 Word line @v1";
    }
    void imports()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, files);
        QFETCH(QString, lines);
        LyricsStoreFixture lyrics;
        lyrics.write(kLyricsStoreTrack + QStringLiteral(".lrc"), kLyricsStoreLrc);
        lyrics.write(kLyricsStoreTrack + QStringLiteral(".ttml"), kLyricsStoreTtml);
        lyrics.write(kLyricsStoreTrack + QStringLiteral(".ttml.rejected"), kLyricsStoreTtml);
        QTemporaryDir chosen;
        const QString source = name.isEmpty() ? chosen.filePath(QStringLiteral("gone.lrc")) : chosen.filePath(name);
        // The block closes the file, and so writes out its buffer, before the store is asked to
        // import it.
        if (!name.isEmpty()) {
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        QSignalSpy tooLarge(&lyrics.store, &LyricsStore::importTooLarge);
        QVERIFY(lyrics.settle([&] { lyrics.store.importFile(source, kLyricsStoreTrack, 100); }));
        // Only an oversized file sends this signal, with the bare file name and not the path. A
        // missing file settles without it.
        QCOMPARE(tooLarge.size(), bytes.size() > LyricsFiles::kMaximumBytes ? 1 : 0);
        if (!tooLarge.isEmpty())
            QCOMPARE(tooLarge.first().first().toString(), name);
        QStringList present = QDir(lyrics.cache.lyrics()).entryList(QDir::Files);
        present.sort();
        files.sort();
        QCOMPARE(present, files);
        QCOMPARE(lyrics.shown(), lines);
        // After sorting, .lrc comes first if present, while .ttml.rejected sorts before .txt. With
        // the other two conditions this leaves only the successful LRC import, whose copy must
        // match the source byte for byte.
        if (files.first().endsWith(QLatin1StringView(".lrc")) && !name.isEmpty() && bytes.size() < 100) {
            QFile stored(lyrics.path(files.first()));
            QVERIFY(stored.open(QIODevice::ReadOnly));
            QCOMPARE(stored.readAll(), bytes);
        }
    }

    // Only the newest of several quick loads is shown.
    void theNewestLoadWins()
    {
        LyricsStoreFixture lyrics;
        lyrics.write(QStringLiteral("a.lrc"), "[00:01.00]A");
        lyrics.write(QStringLiteral("b.lrc"), "[00:01.00]B");
        QSignalSpy changed(&lyrics.store, &LyricsStore::linesChanged);
        // Both loads are asked for before the event loop runs. Just one linesChanged may follow,
        // so the lines of "a" must not even appear briefly.
        QVERIFY(lyrics.settle([&] {
            lyrics.store.load(QStringLiteral("a"), 10);
            lyrics.store.load(QStringLiteral("b"), 10);
        }));
        QCOMPARE(lyrics.shown(), QStringLiteral("1-10 B"));
        QCOMPARE(changed.size(), 1);
    }

    // The two Chinese rows hold the same words in both scripts, so only the characters, such as 们
    // and 們, tell them apart. The kana row mixes in Chinese characters and must still count as
    // Japanese.
    void languages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("language");
        QTest::newRow("kana") << QStringLiteral("君の名前を呼んでいた\n夜空に光る星") << "ja";
        QTest::newRow("Hangul") << QStringLiteral("너를 사랑해\n오늘 밤에도 별이 빛나") << "ko";
        QTest::newRow("Simplified Chinese")
            << QStringLiteral("我们一起走过的路\n那些说不出的话\n时间带走了一切\n只留下回忆和梦想") << "zh-Hans";
        QTest::newRow("Traditional Chinese")
            << QStringLiteral("我們一起走過的路\n那些說不出的話\n時間帶走了一切\n只留下回憶和夢想") << "zh-Hant";
        QTest::newRow("English")
            << QStringLiteral("I walked along the empty road tonight\nthinking of the words you never said to me") << "en";
        QTest::newRow("French")
            << QStringLiteral("Je marchais seul dans la rue ce soir\nen pensant aux mots que tu ne m'as jamais dits") << "fr";
        QTest::newRow("no text") << QString() << "";
        QTest::newRow("only numbers") << QStringLiteral("1 2 3 4\n5 6 7 8") << "";
    }
    void languages()
    {
        QFETCH(QString, text);
        QFETCH(QString, language);
        // No recognised language and an empty string compare equal here, which lets the rows
        // without letters expect "".
        QCOMPARE(LanguageRecognizer::dominantLanguage(text).value_or(QString()), language);
    }
};

ORVO_TEST_MAIN(LyricsStoreTest)

#include "tst_lyricsstore.moc"
