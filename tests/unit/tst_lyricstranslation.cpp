/*
 * Checks when lyrics call for a machine translation, into which language, and which answers end up
 * in the store. Most tests build a LyricsStore, fill it through translationLyrics and, where
 * requests matter, join it to a LyricsTranslation and a fake translator. The fake only queues what
 * it is asked, so a test can change the song, the language or the switch between a request and its
 * answer, then call the queued done itself. What counts afterwards is the store's machine
 * translations and the number of requests. The last test uses the real translator without a web
 * and follows its answer through the event loop.
 */
#include "Model/Music/Lyrics/LyricsStore.h"
#include "Model/Music/Lyrics/LyricsTranslation.h"
#include "Model/Music/Lyrics/LyricsTranslator.h"
#include "Platform/HostDisk.h"

#include "TestMain.h"

#include <QSignalSpy>

namespace {

// The stores here are filled by hand; a load reads the test's own empty cache.
HostDisk &lyricsTranslationDisk()
{
    // One disk for all the tests, made at first use. Being static it outlives every store that is
    // handed the reference.
    static HostDisk disk;
    return disk;
}

// Holds every request until the test answers it.
class LyricsTranslatorFake : public LyricsTranslator
{
public:
    // The arguments of one call. The context object is left out, so calling done here is not
    // guarded by the caller's lifetime; a test must call it while its LyricsTranslation still
    // exists.
    struct Request
    {
        QStringList texts;
        QString to;
        QString cacheKey;
        Done done;
    };
    // In the order asked. Answered requests stay in the list, so its size is the number of
    // requests made so far and index 0 remains the first attempt.
    QList<Request> requests;

    void translate(const QStringList &texts, const QString &to, const QString &cacheKey, const QObject *,
                   Done done) override
    {
        // Returns without calling done, so the caller sees a request that is still open, as with a
        // real web.
        requests.append({texts, to, cacheKey, std::move(done)});
    }
};

LyricsStore::Lyrics translationLyrics(const QString &track, const QStringList &texts, const QString &language,
                                      const QList<int> &ownTranslations = {})
{
    LyricsStore::Lyrics lyrics;
    lyrics.trackID = track;
    // An empty string in a test row stands for lyrics whose language is unknown, which the store
    // sees as no value and not as an empty code.
    lyrics.language = language.isEmpty() ? std::nullopt : std::optional<QString>(language);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        LyricLine line;
        line.start = double(i) * 4;
        line.end = line.start + 3;
        line.text = texts[i];
        if (ownTranslations.contains(int(i)))
            line.translation = QStringLiteral("own %1").arg(i);
        lyrics.lines.append(line);
    }
    return lyrics;
}

} // namespace

// Whether lyrics need a machine translation, into which language, and when an answer is kept.
class LyricsTranslationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // "needs" asks whether a machine has to be asked, "can" whether there is a translation to
    // offer at all. They differ when lines bring their own: nothing has to be asked, but there is
    // something to show.
    void translationIsNeeded_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QList<int>>("own"); // lines with their own translation, of three
        QTest::addColumn<bool>("needs");
        QTest::addColumn<bool>("can");
        QTest::addColumn<QString>("target");
        QTest::newRow("English in English") << "en" << "en" << QList<int>{} << false << false << "en";
        // One own translation among three lines is enough for "can", even with lyrics and
        // interface in the same language.
        QTest::newRow("English in English, one own translation") << "en" << "en" << QList<int>{1} << false << true << "en";
        QTest::newRow("English in Simplified Chinese") << "en" << "zh-Hans" << QList<int>{} << true << true << "zh-CN";
        QTest::newRow("Simplified in Traditional") << "zh-Hans" << "zh-Hant" << QList<int>{} << true << true << "zh-TW";
        // Both zh-Hant and zh-HK lead to zh-TW. That is why the next row, Traditional lyrics on a
        // Hong Kong interface, needs nothing although the two codes differ.
        QTest::newRow("Simplified in Hong Kong") << "zh-Hans" << "zh-HK" << QList<int>{} << true << true << "zh-TW";
        QTest::newRow("Traditional in Hong Kong") << "zh-Hant" << "zh-HK" << QList<int>{} << false << false << "zh-TW";
        QTest::newRow("Traditional in Simplified") << "zh-Hant" << "zh-Hans" << QList<int>{} << true << true << "zh-CN";
        // Japanese on an English interface would need a translation, but no line is left without
        // one.
        QTest::newRow("every line has its own") << "ja" << "en" << QList<int>{0, 1, 2} << false << true << "en";
        // Without a known language nothing is asked, while the target code still follows from the
        // interface alone.
        QTest::newRow("no language detected") << "" << "de" << QList<int>{} << false << false << "de";
        // Other languages lose their region, pt-BR becoming pt. Chinese codes are mapped instead,
        // since the region there tells the script apart.
        QTest::newRow("region of the interface is dropped") << "ja" << "pt-BR" << QList<int>{} << true << true << "pt";
    }
    void translationIsNeeded()
    {
        QFETCH(QString, language);
        QFETCH(QString, interface);
        QFETCH(QList<int>, own);
        QFETCH(bool, needs);
        QFETCH(bool, can);
        QFETCH(QString, target);
        LyricsStore store(lyricsTranslationDisk(), MusicCache::standard());
        store.setLyrics(translationLyrics(QStringLiteral("song"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                                          language, own));
        QCOMPARE(LyricsStore::needsTranslation(store, interface), needs);
        QCOMPARE(store.canTranslate(interface), can);
        QCOMPARE(LyricsTranslation::targetCode(interface), target);
    }

    void noLinesNeedNothing()
    {
        LyricsStore store(lyricsTranslationDisk(), MusicCache::standard());
        // Japanese lyrics on an English interface would need a translation if there were a line.
        // This keeps a check over all lines from passing or failing by accident on an empty list.
        store.setLyrics(translationLyrics(QStringLiteral("song"), {}, QStringLiteral("ja")));
        QVERIFY(!LyricsStore::needsTranslation(store, QStringLiteral("en")));
        QVERIFY(!store.canTranslate(QStringLiteral("en")));
    }

    // A load of a track without lyrics files shows none, empties the machine translations and
    // ends sync mode.
    void storeLoadsAndTranslations()
    {
        LyricsStore store(lyricsTranslationDisk(), MusicCache::standard());
        store.setLyrics(translationLyrics(QStringLiteral("one"), {QStringLiteral("a"), QStringLiteral("b")},
                                          QStringLiteral("ja"), {0}));
        // The key is a line's id and not its text. Only the second line gets a machine
        // translation, as the first has its own.
        store.setMachineTranslations({{1, QStringLiteral("machine b")}});
        QCOMPARE(store.translation(store.lines()[0]), std::optional<QString>(QStringLiteral("own 0")));
        QCOMPARE(store.translation(store.lines()[1]), std::optional<QString>(QStringLiteral("machine b")));
        // Sync mode must be on before the load, or the check that the load ends it would prove
        // nothing.
        store.setSync(true, 1);
        QSignalSpy settled(&store, &LyricsStore::settled);
        store.load(QStringLiteral("two"), 180);
        QVERIFY(!store.syncing());
        // wait() counts only signals that arrive while it runs, so settled has to come after
        // load() has returned. Sync mode, checked one line above, has ended before that.
        QVERIFY(settled.wait());
        // The store takes over the new track even though no lyrics were found for it.
        QCOMPARE(store.trackID(), std::optional<QString>(QStringLiteral("two")));
        QVERIFY(store.lines().isEmpty());
        QVERIFY(store.machineTranslations().isEmpty());
    }

    void answersAreStoredForTheirLines()
    {
        LyricsStore store(lyricsTranslationDisk(), MusicCache::standard());
        LyricsTranslatorFake translator;
        LyricsTranslation translation;
        translation.setStore(&store);
        translation.setTranslator(&translator);
        translation.setInterfaceCode(QStringLiteral("en"));
        store.setLyrics(translationLyrics(QStringLiteral("song"), {QStringLiteral("uno"), QStringLiteral("dos"),
                                                                   QStringLiteral("tres")}, QStringLiteral("es"), {2}));
        // The lyrics are foreign to the interface and translator and store are set, so the switch
        // alone holds the request back. Turning it on below is enough to send it, without new
        // lyrics.
        QVERIFY2(translator.requests.isEmpty(), "nothing is asked while switched off");
        translation.setEnabled(true);
        QCOMPARE(translator.requests.size(), 1);
        // The third line is sent although it has its own translation. The texts keep the positions
        // of the lines, so entry i of an answer belongs to line i.
        QCOMPARE(translator.requests[0].texts, (QStringList{QStringLiteral("uno"), QStringLiteral("dos"), QStringLiteral("tres")}));
        QCOMPARE(translator.requests[0].to, QStringLiteral("en"));
        QCOMPARE(translator.requests[0].cacheKey, QStringLiteral("song"));
        // Created after the request, so it counts only what the answer causes.
        QSignalSpy stored(&store, &LyricsStore::machineTranslationsChanged);
        // Empty answers, answers equal to the line and lines with their own are not kept.
        translator.requests[0].done(QStringList{QString(), QStringLiteral("two"), QStringLiteral("three")});
        QCOMPARE(store.machineTranslations(), (QHash<int, QString>{{1, QStringLiteral("two")}}));
        // One signal for the whole answer, not one for each line.
        QCOMPARE(stored.count(), 1);
    }

    // "change" names what happens between the first request and its answer, "asksAgain" whether a
    // second request follows from it.
    void staleOrWrongAnswersAreDropped_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("asksAgain");
        QTest::newRow("another song") << "song" << true;
        // Track and line count stay the same in this row, so only a comparison of the texts can
        // tell that the answer is out of date.
        QTest::newRow("as many other lines") << "texts" << true;
        QTest::newRow("another number of lines") << "count" << true;
        QTest::newRow("another interface language") << "language" << true;
        QTest::newRow("switched off") << "off" << false;
        // A wrong length and a failure do not lead to a retry, so the request count stays at one.
        QTest::newRow("an answer of the wrong length") << "length" << false;
        QTest::newRow("no answer") << "failure" << false;
    }
    void staleOrWrongAnswersAreDropped()
    {
        QFETCH(QString, change);
        QFETCH(bool, asksAgain);
        LyricsStore store(lyricsTranslationDisk(), MusicCache::standard());
        LyricsTranslatorFake translator;
        LyricsTranslation translation;
        translation.setStore(&store);
        translation.setTranslator(&translator);
        // Switched on before there are lyrics, so here setLyrics sends the request. The interface
        // code keeps its default, for which Spanish lyrics still need a translation.
        translation.setEnabled(true);
        const QStringList first{QStringLiteral("hola"), QStringLiteral("adios")};
        store.setLyrics(translationLyrics(QStringLiteral("song"), first, QStringLiteral("es")));
        QCOMPARE(translator.requests.size(), 1);
        // Fits the first lyrics exactly. When it is dropped, the change made below is the reason.
        QStringList answer{QStringLiteral("hello"), QStringLiteral("goodbye")};
        if (change == QLatin1String("song"))
            store.setLyrics(translationLyrics(QStringLiteral("other"), first, QStringLiteral("es")));
        else if (change == QLatin1String("texts"))
            store.setLyrics(translationLyrics(QStringLiteral("song"), {QStringLiteral("si"), QStringLiteral("no")},
                                              QStringLiteral("es")));
        else if (change == QLatin1String("count"))
            store.setLyrics(translationLyrics(QStringLiteral("song"), first + QStringList{QStringLiteral("mas")},
                                              QStringLiteral("es")));
        else if (change == QLatin1String("language"))
            translation.setInterfaceCode(QStringLiteral("de"));
        else if (change == QLatin1String("off"))
            translation.setEnabled(false);
        else if (change == QLatin1String("length"))
            answer.removeLast();
        // The answer goes to the first request in every row. A second request, where there is one,
        // stays open, so whatever lands in the store could only come from the outdated answer.
        if (change == QLatin1String("failure"))
            translator.requests[0].done(std::nullopt);
        else
            translator.requests[0].done(answer);
        QVERIFY2(store.machineTranslations().isEmpty(), "the first attempt's answer is never stored");
        QCOMPARE(translator.requests.size(), asksAgain ? 2 : 1);
    }

    // Translations shown in one interface language give way to the next language's at once.
    void anotherInterfaceLanguageAsksAgain()
    {
        LyricsStore store(lyricsTranslationDisk(), MusicCache::standard());
        LyricsTranslatorFake translator;
        LyricsTranslation translation;
        translation.setStore(&store);
        translation.setTranslator(&translator);
        translation.setEnabled(true);
        store.setLyrics(translationLyrics(QStringLiteral("song"), {QStringLiteral("hola")}, QStringLiteral("es")));
        translator.requests[0].done(QStringList{QStringLiteral("hello")});
        QCOMPARE(store.machineTranslations().value(store.lines()[0].id), QStringLiteral("hello"));

        translation.setInterfaceCode(QStringLiteral("de"));
        // The old language's lines are gone before the new answer has arrived, so the two
        // languages are not mixed on screen.
        QVERIFY(store.machineTranslations().isEmpty());
        QCOMPARE(translator.requests.size(), 2);
        QCOMPARE(translator.requests[1].to, QStringLiteral("de"));
        translator.requests[1].done(QStringList{QStringLiteral("hallo")});
        QCOMPARE(store.machineTranslations().value(store.lines()[0].id), QStringLiteral("hallo"));

        // Into the lyrics' own language nothing is asked and nothing stays.
        translation.setInterfaceCode(QStringLiteral("es"));
        QVERIFY(store.machineTranslations().isEmpty());
        // Still the two requests from before: switching to the lyrics' language cleared the store
        // without asking.
        QCOMPARE(translator.requests.size(), 2);
    }

    // A translator without a web answers none, later and never after its caller went.
    void translatorWithoutWebAnswersNone()
    {
        LyricsTranslator translator;
        // Held by pointer so that it can be destroyed below while an answer is still on its way.
        auto context = std::make_unique<QObject>();
        bool answered = false;
        // Starts with a value, so finding it empty later proves that the callback delivered no
        // result.
        std::optional<QStringList> answer = QStringList{QStringLiteral("x")};
        translator.translate({QStringLiteral("a")}, QStringLiteral("en"), QStringLiteral("song"), context.get(),
                             [&](std::optional<QStringList> result) {
                                 answered = true;
                                 answer = result;
                             });
        // The callback must not run inside translate(); a caller may rely on its own code after
        // the call running first.
        QVERIFY(!answered);
        QTRY_VERIFY(answered);
        QVERIFY(!answer);
        answered = false;
        translator.translate({QStringLiteral("a")}, QStringLiteral("en"), QStringLiteral("song"), context.get(),
                             [&](std::optional<QStringList>) { answered = true; });
        // The context goes after the request but before the event loop has had a chance to deliver
        // the answer. The processEvents() that follows would run the callback if it were still
        // pending.
        context.reset();
        QCoreApplication::processEvents();
        QVERIFY(!answered);
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in this source
// file and not in a header.
ORVO_TEST_MAIN(LyricsTranslationTest)

#include "tst_lyricstranslation.moc"
