/*
 * Pins down the text keys used to match songs: the folded key of a text, whether two artist names
 * agree, the shorter forms of a title worth trying, and a hash of a text. Most tests are tables,
 * where QTEST compares a result with the column it names. One test runs the key function on
 * several threads at once and expects the results of a single thread.
 */
#include "Model/Music/Lookup/MatchKeys.h"

#include "TestMain.h"

#include <future>

class TestMatchKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matchKey_data();
    void matchKey();
    void matchKeysAgreeAcrossThreads();
    void artistsAgree_data();
    void artistsAgree();
    void titleVariants_data();
    void titleVariants();
    void stableHash_data();
    void stableHash();
};

void TestMatchKeys::matchKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    // Accents are dropped, letters lowered, and spaces, apostrophe and brackets removed, which
    // leaves one run of letters.
    QTest::newRow("accents, apostrophe, brackets") << QStringLiteral("Rêve d'Été (Live)") << QStringLiteral("revedetelive");
    QTest::newRow("full width") << QStringLiteral("ＡＢＣ 12") << QStringLiteral("abc12");
    QTest::newRow("full width word") << QStringLiteral("Ｈｅｌｌｏ") << QStringLiteral("hello");
    QTest::newRow("traditional Chinese") << QStringLiteral("愛與誠") << QStringLiteral("爱与诚");
    // A key that is already simplified comes back unchanged, so both spellings meet at the same
    // key.
    QTest::newRow("simplified Chinese") << QStringLiteral("爱与诚") << QStringLiteral("爱与诚");
    QTest::newRow("kana kept") << QStringLiteral("さくら (2024)") << QStringLiteral("さくら2024");
    QTest::newRow("only punctuation") << QStringLiteral(" - ?!/#\\\" ") << QString();
    QTest::newRow("empty") << QString() << QString();
    // Half a surrogate pair is no character. It is dropped and its neighbours join; it is added as
    // a QChar because it cannot be written in the literal.
    QTest::newRow("lone surrogate") << QStringLiteral("a") + QChar(0xd800) + QStringLiteral("b") << QStringLiteral("ab");
}

void TestMatchKeys::matchKey()
{
    QFETCH(QString, text);
    QTEST(MusicLookup::matchKey(text), "key");
}

void TestMatchKeys::matchKeysAgreeAcrossThreads()
{
    const QStringList texts{QStringLiteral("愛與誠"), QStringLiteral("Ｈｅｌｌｏ Wörld"), QStringLiteral("Beyoncé")};
    // Worked out on this thread before the others start, as the yardstick for them.
    QStringList expected;
    for (const QString &text : texts)
        expected.append(MusicLookup::matchKey(text));
    std::vector<std::future<QStringList>> runs;
    for (int i = 0; i < 4; ++i) {
        // The async policy forces real threads, since the default one may put the work off until
        // get() and run it in turn. The texts are captured by reference and outlive the futures,
        // whose destructors wait for their threads.
        runs.push_back(std::async(std::launch::async, [&texts] {
            QStringList keys;
            for (int round = 0; round < 200; ++round) {
                // Only the keys of the last round are returned, so the list starts empty each
                // time.
                keys.clear();
                for (const QString &text : texts)
                    keys.append(MusicLookup::matchKey(text));
            }
            return keys;
        }));
    }
    for (auto &run : runs)
        QCOMPARE(run.get(), expected);
}

void TestMatchKeys::artistsAgree_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("agree");
    QTest::newRow("one contains the other") << QStringLiteral("The Quiet Hours & Friends") << QStringLiteral("The Quiet Hours") << true;
    QTest::newRow("either way round") << QStringLiteral("The Quiet Hours") << QStringLiteral("The Quiet Hours & Friends") << true;
    QTest::newRow("two parts of one name") << QStringLiteral("Quiet") << QStringLiteral("Hours") << false;
    // Both texts lose everything to the folding, and two equal empty keys agree.
    QTest::newRow("two empty keys") << QStringLiteral("!!") << QStringLiteral("...") << true;
    // An empty string is contained in any string, so plain containment would say true here; an
    // empty key must not match a real name.
    QTest::newRow("empty key against a name") << QStringLiteral("!!") << QStringLiteral("Someone") << false;
    QTest::newRow("script and width") << QStringLiteral("周杰倫") << QStringLiteral("周杰伦") << true;
}

void TestMatchKeys::artistsAgree()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QTEST(MusicLookup::artistsAgree(a, b), "agree");
}

// The expected lists start with the title as given and then grow shorter, first without the
// featured artist, then without version notes. A step that changes nothing adds no entry.
void TestMatchKeys::titleVariants_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("variants");
    QTest::newRow("featured and dashed remaster")
        << QStringLiteral("Song (feat. Someone) - 2011 Remaster")
        << QStringList{QStringLiteral("Song (feat. Someone) - 2011 Remaster"), QStringLiteral("Song - 2011 Remaster"),
                       QStringLiteral("Song")};
    // There is no featured artist to remove, so that step would repeat the title and is left out:
    // two entries, not three.
    QTest::newRow("only a version note") << QStringLiteral("Song (Live)")
                                         << QStringList{QStringLiteral("Song (Live)"), QStringLiteral("Song")};
    QTest::newRow("with in square brackets")
        << QStringLiteral("Song [with Someone] (Radio Edit)")
        << QStringList{QStringLiteral("Song [with Someone] (Radio Edit)"), QStringLiteral("Song (Radio Edit)"),
                       QStringLiteral("Song")};
    // A possessive before "Version" marks a title of its own, so the bracket stays.
    QTest::newRow("someone's version is a title") << QStringLiteral("Song (Someone's Version)")
                                                  << QStringList{QStringLiteral("Song (Someone's Version)")};
    QTest::newRow("curly apostrophe too") << QStringLiteral("Song (Someone’s Version)")
                                          << QStringList{QStringLiteral("Song (Someone’s Version)")};
    // "Deliverance" contains "live", and the note is found inside the word, so this bracket goes
    // too.
    QTest::newRow("inside another word") << QStringLiteral("Song (Deliverance)")
                                         << QStringList{QStringLiteral("Song (Deliverance)"), QStringLiteral("Song")};
    // Removing the note would leave an empty title, which is not offered.
    QTest::newRow("nothing left") << QStringLiteral("(Live)") << QStringList{QStringLiteral("(Live)")};
    // Both notes go in one step; "Song (Mono)" does not appear in between.
    QTest::newRow("several notes") << QStringLiteral("Song (Mono) [Remastered 2009]")
                                   << QStringList{QStringLiteral("Song (Mono) [Remastered 2009]"), QStringLiteral("Song")};
    // The space before the bracket goes with it, but the line break after it stays.
    QTest::newRow("line break kept") << QStringLiteral("Song (Live)\n")
                                     << QStringList{QStringLiteral("Song (Live)\n"), QStringLiteral("Song\n")};
}

void TestMatchKeys::titleVariants()
{
    QFETCH(QString, title);
    QTEST(MusicLookup::titleVariants(title), "variants");
}

void TestMatchKeys::stableHash_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint64>("hash");
    QTest::newRow("empty") << QString() << quint64(5381);
    // The hash starts at 5381 and takes h * 33 + scalar for each character: 5381 * 33 + 97 =
    // 177670.
    QTest::newRow("a") << QStringLiteral("a") << quint64(177670);
    // In UTF-16 this is a surrogate pair. Hashing the two halves one by one would multiply by 33
    // twice and give another value.
    QTest::newRow("scalar above the BMP counts once")
        << QString::fromUcs4(U"\U0001F3B5") << quint64(5381) * 33 + 0x1F3B5;
    // Forty steps far exceed 64 bits. Unsigned arithmetic wraps, and the loop beside it gives the
    // same wrapped value.
    QTest::newRow("wraps around") << QString(40, QLatin1Char('z'))
                                  << [] { quint64 h = 5381; for (int i = 0; i < 40; ++i) h = h * 33 + 'z'; return h; }();
}

void TestMatchKeys::stableHash()
{
    QFETCH(QString, text);
    QTEST(MusicLookup::stableHash(text), "hash");
}

ORVO_TEST_MAIN(TestMatchKeys)
#include "tst_matchkeys.moc"
