/*
 * Exercises the checks that tell whether lyric text is romanised, whether it holds Japanese or
 * Korean script, and which lyric files a folder has for a key. Each test takes its rows from the
 * slot of the same name ending in _data, which Qt Test runs first. The text checks work on strings
 * alone; the file checks write into a temporary folder and read it back through HostDisk.
 */
#include "Model/Music/Lyrics/LyricTextChecks.h"
#include "Platform/HostDisk.h"

#include "TestMain.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Joins with single spaces and no trailing one, so the word total is count times the words in the
// argument: "love heart" twice gives four words.
QString lyricWordsRepeated(const QString &word, int count)
{
    QStringList words;
    for (int i = 0; i < count; ++i)
        words.append(word);
    return words.join(u' ');
}

} // namespace

// What lyrics a track has, and whether a text is Japanese or Korean in Latin letters.
class LyricTextChecksTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void romanised_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("romanised");
        const QString kimi = QStringLiteral("kimi");
        QTest::newRow("19 words") << lyricWordsRepeated(kimi, 19) << false;
        // One word more than the row above flips the answer, which fixes the minimum at twenty
        // counted words.
        QTest::newRow("20 words") << lyricWordsRepeated(kimi, 20) << true;
        // Twenty fitting words, four from "love heart" twice and one more "love" make 25, and 20 /
        // 25 = 0.8 is enough.
        QTest::newRow("20 of 25 (0.8)")
            << lyricWordsRepeated(QStringLiteral("kokoro"), 20) + u' ' + lyricWordsRepeated(QStringLiteral("love heart"), 2)
                   + QStringLiteral(" love")
            << true;
        // 18 + 7 = 25 words clears the minimum length, but a share of 0.72 is too low, so the
        // limit lies above 0.72 and no higher than 0.8.
        QTest::newRow("18 of 25 (0.72)")
            << lyricWordsRepeated(QStringLiteral("sarang"), 18) + u' ' + lyricWordsRepeated(QStringLiteral("love"), 7)
            << false;
        QTest::newRow("short English words fit") << lyricWordsRepeated(QStringLiteral("you me go"), 7) << true;
        // Thirty fitting words would pass alone; a single kana overrules them.
        QTest::newRow("any kana") << lyricWordsRepeated(kimi, 30) + QStringLiteral(" の") << false;
        QTest::newRow("any Hangul") << lyricWordsRepeated(kimi, 30) + QStringLiteral(" 사랑") << false;
        // If the words in the tags counted, "ar" and "someone" would lift nineteen to twenty-one,
        // so the tags have to go before counting.
        QTest::newRow("time tags are no words")
            << QStringLiteral("[00:01.00]") + lyricWordsRepeated(kimi, 19) + QStringLiteral("\n[ar:someone]") << false;
        // Counting the three single letters would give 22 words and pass the minimum.
        QTest::newRow("one-letter words are not counted") << lyricWordsRepeated(kimi, 19) + QStringLiteral(" a o e") << false;
        QTest::newRow("capitals lowered, split at punctuation")
            << lyricWordsRepeated(QStringLiteral("Kimi,"), 20) << true;
        QTest::newRow("empty") << QString() << false;
    }
    void romanised()
    {
        QFETCH(QString, text);
        QFETCH(bool, romanised);
        QCOMPARE(MusicLookup::looksRomanised(text), romanised);
    }

    void nativeScript_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("native");
        // Han characters are shared by Chinese and Japanese, so they prove nothing on their own.
        QTest::newRow("Chinese alone") << QStringLiteral("我爱你") << false;
        QTest::newRow("a long-vowel mark") << QStringLiteral("abc\u30FC") << true;
        // U+3040 opens the Hiragana block and U+D7AF below closes the Hangul Syllables block, so
        // these rows test the ends of the ranges.
        QTest::newRow("hiragana") << QStringLiteral("\u3040") << true;
        QTest::newRow("Hangul syllable") << QStringLiteral("\uD7AF") << true;
        QTest::newRow("Hangul jamo") << QStringLiteral("\u1100") << true;
        QTest::newRow("Latin") << QStringLiteral("kimi") << false;
    }
    void nativeScript()
    {
        QFETCH(QString, text);
        QFETCH(bool, native);
        QCOMPARE(MusicLookup::hasNativeScript(text), native);
    }

    void files_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("any");
        QTest::addColumn<bool>("synced");
        QTest::addColumn<bool>("word");
        QTest::newRow("none") << QStringList{} << false << false << false;
        QTest::newRow("only rejected") << QStringList{"k.ttml.rejected"} << false << false << false;
        QTest::newRow("plain") << QStringList{"k.txt"} << true << false << false;
        QTest::newRow("line-timed") << QStringList{"k.lrc"} << true << true << false;
        QTest::newRow("word-timed") << QStringList{"k.ttml"} << true << true << true;
        // One name ends in "k.lrc" and the other begins with it, so only a match of the whole name
        // gives false here.
        QTest::newRow("another key's") << QStringList{"kk.lrc", "k.lrc.old"} << false << false << false;
    }
    void files()
    {
        QFETCH(QStringList, names);
        QFETCH(bool, any);
        QFETCH(bool, synced);
        QFETCH(bool, word);
        QTemporaryDir folder;
        // The files stay empty: these answers depend on names, not on content.
        for (const QString &name : names) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        HostDisk disk;
        QCOMPARE(MusicLookup::hasLyrics(disk, folder.path(), QStringLiteral("k")), any);
        QCOMPARE(MusicLookup::hasSyncedLyrics(disk, folder.path(), QStringLiteral("k")), synced);
        QCOMPARE(MusicLookup::hasWordLyrics(disk, folder.path(), QStringLiteral("k")), word);
    }

    void savedLyrics_data()
    {
        QTest::addColumn<QByteArray>("lrc");
        QTest::addColumn<bool>("latin");
        QTest::newRow("romanised") << ("[00:01.00]" + lyricWordsRepeated(QStringLiteral("kimi"), 20).toUtf8()) << true;
        QTest::newRow("English") << QByteArray("[00:01.00]the love of my heart in the night with stars we run") << false;
        // The byte 0xff cannot occur in UTF-8. The rest equals the romanised row, so that byte
        // alone turns the answer.
        QTest::newRow("not UTF-8") << ("[00:01.00]" + lyricWordsRepeated(QStringLiteral("kimi"), 20).toUtf8() + "\xff")
                                   << false;
        QTest::newRow("missing") << QByteArray() << false;
    }
    void savedLyrics()
    {
        QFETCH(QByteArray, lrc);
        QFETCH(bool, latin);
        QTemporaryDir folder;
        // Empty bytes stand for no file, so the last row tests an absent file, not an empty one.
        if (!lrc.isEmpty()) {
            // The file lives in this block so that its destructor flushes and closes it before the
            // check reads it.
            QFile file(folder.filePath(QStringLiteral("k.lrc")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(lrc);
        }
        HostDisk disk;
        QCOMPARE(MusicLookup::savedLyricsAreLatinOnly(disk, folder.path(), QStringLiteral("k")), latin);
    }
};

ORVO_TEST_MAIN(LyricTextChecksTest)

#include "tst_lyrictextchecks.moc"
