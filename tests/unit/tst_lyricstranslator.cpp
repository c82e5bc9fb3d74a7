/*
 * Checks the translation of lyric lines against a web server on loopback: how lines are grouped
 * into requests, how an answer's body is read and split back into lines, and how the result is
 * kept in a cache file. Most tests go through LyricsTranslatorRig: they set the server's answers
 * first, run a translation into French, then look at the result, the server's log and the file on
 * disk. A few call the batching and parsing functions directly. The last test goes through
 * LyricsTranslator to check on which thread, and for whom, an answer arrives.
 */
#include "Model/Music/Lyrics/LyricsTranslating.h"
#include "Model/Music/Lyrics/LyricsTranslator.h"
#include "Platform/HostDisk.h"

#include "HostFileSystemFake.h"
#include "MusicWebRig.h"
#include "TestMain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace {

// The service's answer shape: segments of [translated, original, ...].
QByteArray translatorAnswer(const QStringList &segments)
{
    // A single segment "Un" gives [[["Un","original",null,null]],null,"fr"]. Segments are not
    // lines: their texts are joined first, and only line feeds in the joined text separate lines.
    QJsonArray parts;
    for (const QString &segment : segments)
        parts.append(QJsonArray{segment, u"original"_s, QJsonValue(), QJsonValue()});
    return QJsonDocument(QJsonArray{parts, QJsonValue(), u"fr"_s}).toJson(QJsonDocument::Compact);
}

// A web on loopback and a music cache in a temporary folder.
struct LyricsTranslatorRig
{
    MusicWebRig web;
    QTemporaryDir folder;
    HostFileSystemFake disk;
    // Takes its paths from folder, so folder has to be declared above it; members are initialised
    // in the order of declaration.
    MusicCache cache{folder.path() + u"/Caches"_s, folder.path() + u"/Support"_s};
    FailureNotice notice;

    // Made anew for each translation but tied to the same notice, so failures of several
    // translations in one test are reported to one place.
    LyricsTranslating::Session session() { return {web.web, disk, cache, notice.reporter()}; }
    std::optional<QStringList> translate(const QStringList &lines, const QString &key = u"file-abc"_s)
    {
        return web.run([&] { return LyricsTranslating::translate(session(), lines, u"fr"_s, key); });
    }
    // The file name depends on the key, the texts and the target language. The arguments here must
    // match those of translate(), or a test looks at a file that is not the one used.
    QString file(const QStringList &lines, const QString &key = u"file-abc"_s) const
    {
        return cache.translations() + u'/' + LyricsTranslating::cacheFileName(key, lines, u"fr"_s);
    }
    // The decoded text field of each request, in the order the server got them.
    QStringList sent() const
    {
        QStringList texts;
        for (const LoopbackHttpServer::Request &request : web.server.log())
            texts.append(request.formValue(u"q"_s));
        return texts;
    }
};

void translatorWrite(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // QVERIFY leaves only this helper when it fails, and the calling test goes on. It also needs a
    // function returning void. QFile creates no folders, so the cache folder has to exist already.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray translatorRead(const QString &path)
{
    QFile file(path);
    // A missing file reads as empty bytes, which differs from a stored empty list, "[]".
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Machine translation of lyric lines: batches, answers, the cache file and what is sent.
class LyricsTranslatorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void batches_data()
    {
        QTest::addColumn<QList<int>>("lengths");
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("none") << QList<int>{} << QList<int>{};
        // 1749 + 1 + 1750 = 3500 bytes, the line feed between the lines included, still go
        // together. One byte more in the next row splits them.
        QTest::newRow("3500 bytes joined") << QList<int>{1749, 1750} << QList<int>{2};
        QTest::newRow("3501 bytes joined") << QList<int>{1750, 1750} << QList<int>{1, 1};
        // A line above the limit is not cut but goes by itself, and the short lines around it are
        // not joined across it, which would break the order.
        QTest::newRow("one long line alone") << QList<int>{10, 5000, 10} << QList<int>{1, 1, 1};
        // No empty batch may come before a long first line.
        QTest::newRow("a long line first") << QList<int>{5000, 10} << QList<int>{1, 1};
    }
    void batches()
    {
        QFETCH(QList<int>, lengths);
        QFETCH(QList<int>, sizes);
        QStringList lines;
        for (int length : lengths)
            lines.append(QString(length, u'x'));
        QList<int> got;
        QStringList again;
        for (const QStringList &batch : LyricsTranslating::batches(lines)) {
            got.append(int(batch.size()));
            again.append(batch);
        }
        QCOMPARE(got, sizes);
        // Put end to end, the batches give back the same lines in the same order, so results can
        // be matched to lines by position.
        QCOMPARE(again, lines);
    }

    void batchesCountUtf8Bytes()
    {
        // 1167 three-byte characters are 3501 bytes with the line feed of the first line.
        const QStringList lines{QString(583, u'愛'), QString(584, u'愛')};
        QCOMPARE(LyricsTranslating::batches(lines).size(), 2);
        // 1166 characters of three bytes and a line feed are 3499 bytes, so these fit. Counted in
        // characters, both pairs would be far below the limit.
        QCOMPARE(LyricsTranslating::batches({QString(583, u'愛'), QString(583, u'愛')}).size(), 1);
    }

    // No value means that the body is not an answer; an empty string is a valid answer without
    // text.
    void answers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<std::optional<QString>>("text");
        QTest::newRow("segments joined") << translatorAnswer({u"Bonjour\n"_s, u"le monde"_s}) << std::optional(u"Bonjour\nle monde"_s);
        QTest::newRow("no segments") << QByteArray("[[],null,\"fr\"]") << std::optional(QString());
        // Skipped are a segment without entries, one that starts with a number and one that is not
        // an array. Only the last adds its text.
        QTest::newRow("odd segments skipped") << QByteArray("[[[],[5,\"x\"],\"y\",[\"a\"]]]") << std::optional(u"a"_s);
        QTest::newRow("not an array") << QByteArray("{\"sentences\":[]}") << std::optional<QString>();
        QTest::newRow("empty array") << QByteArray("[]") << std::optional<QString>();
        QTest::newRow("first not an array") << QByteArray("[\"a\"]") << std::optional<QString>();
        QTest::newRow("not JSON") << QByteArray("<html>") << std::optional<QString>();
        // Cuts off the end of "fr" with its quote and the closing bracket, so the JSON no longer
        // parses although the segments are all there.
        QTest::newRow("truncated") << translatorAnswer({u"a"_s}).chopped(3) << std::optional<QString>();
    }
    void answers()
    {
        QFETCH(QByteArray, body);
        QTEST(LyricsTranslating::answerText(body), "text");
    }

    void oneRequestForABatch()
    {
        LyricsTranslatorRig rig;
        // Joined, the segments read " Un + deux \n\nTrois\t". Split at the line feeds, this is
        // three lines, the middle one empty, and each is trimmed.
        rig.web.server.answer(u"/translate_a/single"_s, {200, translatorAnswer({u" Un + deux \n"_s, u"\n"_s, u"Trois\t"_s})});
        // Covers characters that have a meaning in a form, a blank line between others and a line
        // feed inside a line.
        const QStringList lines{u"One + two & a=b"_s, u"  "_s, u"三\nfour"_s};

        QCOMPARE(rig.translate(lines), (QStringList{u"Un + deux"_s, QString(), u"Trois"_s}));

        const QList<LoopbackHttpServer::Request> log = rig.web.server.log();
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].method, QByteArray("POST"));
        // The query holds only the settings. The lyrics go in the body.
        QCOMPARE(log[0].query, (QList<QPair<QString, QString>>{{u"client"_s, u"gtx"_s}, {u"sl"_s, u"auto"_s}, {u"tl"_s, u"fr"_s},
                                                               {u"dt"_s, u"t"_s}}));
        QCOMPARE(log[0].headers.value("content-type"), QByteArray("application/x-www-form-urlencoded;charset=utf-8"));
        // The one field, every character that a form reads otherwise escaped ("+" too).
        QCOMPARE(log[0].body, QByteArray("q=One%20%2B%20two%20%26%20a%3Db%0A%20%20%0A%E4%B8%89%20four"));
        // The blank line is sent with its spaces to keep its place. The line feed inside the third
        // line has become a space, or three lines would come back as four.
        QCOMPARE(log[0].formValue(u"q"_s), u"One + two & a=b\n  \n三 four"_s);
        // Passes without a user agent as well as with one that lacks this name.
        QVERIFY(!log[0].headers.contains("user-agent") || !log[0].headers.value("user-agent").contains("OrvoOS"));
        // The file holds one string for each line, already trimmed, with an empty string for the
        // blank line.
        QCOMPARE(QJsonDocument::fromJson(translatorRead(rig.file(lines))).array(),
                 (QJsonArray{u"Un + deux"_s, QString(), u"Trois"_s}));
    }

    void mergedLinesGoOneByOne()
    {
        LyricsTranslatorRig rig;
        // Three lines are sent but one comes back, so the answer cannot be matched to them. Each
        // line with text is then asked for alone, which takes the second and third answers.
        rig.web.server.script(u"/translate_a/single"_s, {{200, translatorAnswer({u"Un et deux"_s})},
                                                         {200, translatorAnswer({u" Un\n"_s})},
                                                         {200, translatorAnswer({u"Deux"_s})}});
        const QStringList lines{u"One"_s, u""_s, u"Two\nlines"_s};

        QCOMPARE(rig.translate(lines), (QStringList{u"Un"_s, QString(), u"Deux"_s}));
        // Joined in a batch, the last line has its inner line feed replaced by a space. Sent alone
        // it keeps it, since there is no other line to confuse it with. The empty line gets no
        // request.
        QCOMPARE(rig.sent(), (QStringList{u"One\n\nTwo lines"_s, u"One"_s, u"Two\nlines"_s}));
    }

    void blankLinesAreNeverSent()
    {
        LyricsTranslatorRig rig;
        // The third line is an ideographic space, which counts as blank like a space or a tab.
        QCOMPARE(rig.translate({u" "_s, u"\t"_s, u"\u3000"_s}), (QStringList{QString(), QString(), QString()}));
        QCOMPARE(rig.translate({}), QStringList());
        QVERIFY(rig.web.server.log().isEmpty());
        // Even the result for no lines at all is written to the cache.
        QCOMPARE(translatorRead(rig.file({})), QByteArray("[]"));
    }

    void longLinesGoInTwoRequests()
    {
        LyricsTranslatorRig rig;
        rig.web.server.script(u"/translate_a/single"_s, {{200, translatorAnswer({u"a"_s})}, {200, translatorAnswer({u"b"_s})}});
        // Together 3501 bytes, one too many for a single request.
        const QStringList lines{QString(1750, u'a'), QString(1750, u'b')};
        QCOMPARE(rig.translate(lines), (QStringList{u"a"_s, u"b"_s}));
        QCOMPARE(rig.sent(), lines);
    }

    void failuresWriteNothing_data()
    {
        QTest::addColumn<QList<LoopbackHttpServer::Answer>>("answers");
        using Answer = LoopbackHttpServer::Answer;
        // The body would be a good answer, so it is the status that makes this one fail.
        QTest::newRow("429") << QList{Answer{429, translatorAnswer({u"x"_s})}};
        QTest::newRow("not an array") << QList{Answer{200, "{}"}};
        QTest::newRow("closed") << QList{Answer{.close = true}};
        QTest::newRow("truncated") << QList{Answer{200, translatorAnswer({u"x"_s}), 20}};
        QTest::newRow("redirected elsewhere") << QList{Answer{.status = 307, .location = "file:///etc/hostname"}};
        // The first batch is answered, but a part of the lines is not a result: the whole
        // translation fails.
        QTest::newRow("second batch fails") << QList{Answer{200, translatorAnswer({u"x"_s})}, Answer{503, ""}};
        // One line comes back for two, so they are asked for singly. "One" succeeds, "Two" gets
        // the 500, and the good line is discarded with it.
        QTest::newRow("a line alone fails")
            << QList{Answer{200, translatorAnswer({u"merged"_s})}, Answer{200, translatorAnswer({u"x"_s})}, Answer{500, ""}};
    }
    void failuresWriteNothing()
    {
        QFETCH(QList<LoopbackHttpServer::Answer>, answers);
        LyricsTranslatorRig rig;
        rig.web.server.script(u"/translate_a/single"_s, answers);
        // Two lines of 3000 bytes cannot share a request, so the second answer goes to a second
        // batch. Short lines go together in the other rows.
        const QStringList lines = qstrcmp(QTest::currentDataTag(), "second batch fails") == 0
            ? QStringList{QString(3000, u'a'), QString(3000, u'b')}
            : QStringList{u"One"_s, u"Two"_s};
        // One string for two lines does not count as a cached translation, so the server is asked.
        // The file also shows afterwards whether a failure has touched it.
        translatorWrite(rig.file(lines), "[\"stale\"]");

        QCOMPARE(rig.translate(lines), std::nullopt);
        QCOMPARE(translatorRead(rig.file(lines)), QByteArray("[\"stale\"]"));
    }

    void cacheFile_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("used");
        // An empty string is a valid entry, as blank lines are stored that way.
        QTest::newRow("one string per line") << QByteArray("[\"Un\",\"\"]") << true;
        QTest::newRow("fewer strings") << QByteArray("[\"Un\"]") << false;
        QTest::newRow("not strings") << QByteArray("[\"Un\",2]") << false;
        QTest::newRow("garbage") << QByteArray("\xff\x00[[[") << false;
        QTest::newRow("an object") << QByteArray("{\"0\":\"Un\",\"1\":\"\"}") << false;
    }
    void cacheFile()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, used);
        LyricsTranslatorRig rig;
        rig.web.server.answer(u"/translate_a/single"_s, {200, translatorAnswer({u"Neuf\nDeux"_s})});
        const QStringList lines{u"One"_s, u"Two"_s};
        translatorWrite(rig.file(lines), contents);
        {
            // Sets the file's time back 20 days, so that a later time proves the translation
            // renewed it. ReadWrite does not empty the file, and the block closes it before the
            // translation reads it.
            QFile old(rig.file(lines));
            QVERIFY(old.open(QIODevice::ReadWrite));
            QVERIFY(old.setFileTime(QDateTime::currentDateTime().addDays(-20), QFileDevice::FileModificationTime));
        }

        const auto result = rig.translate(lines);

        QCOMPARE(result, used ? QStringList({u"Un"_s, QString()}) : QStringList({u"Neuf"_s, u"Deux"_s}));
        // A usable file replaces the request altogether; an unusable one costs one request and is
        // overwritten.
        QCOMPARE(rig.web.server.log().size(), used ? 0 : 1);
        // Holds in both cases: reading a usable file renews its time, and writing a new one sets
        // it.
        QVERIFY(QFileInfo(rig.file(lines)).lastModified() > QDateTime::currentDateTime().addDays(-1));
        if (!used)
            QCOMPARE(translatorRead(rig.file(lines)), QByteArray("[\"Neuf\",\"Deux\"]"));
    }

    // A translation that cannot be kept is still shown; the user hears once why, not for every
    // song, and again after a write has gone through.
    void aTranslationThatCannotBeKeptStandsAndTheUserHears()
    {
        LyricsTranslatorRig rig;
        QSignalSpy told(&rig.notice, &FailureNotice::told);
        // The same answer serves both songs, which is why they translate to the same two lines.
        rig.web.server.answer(u"/translate_a/single"_s, {200, translatorAnswer({u"Un\nDeux"_s})});
        const QStringList lines{u"One"_s, u"Two"_s};
        const QStringList other{u"Three"_s, u"Four"_s};
        // Writing fails for these two paths only, until succeed() is called for one of them.
        rig.disk.fail(rig.file(lines), ENOSPC);
        rig.disk.fail(rig.file(other), ENOSPC);
        const QStringList translated{u"Un"_s, u"Deux"_s};
        QCOMPARE(rig.translate(lines), translated);
        QCOMPARE(rig.translate(other), translated);
        QVERIFY(!QFile::exists(rig.file(lines)));
        // Posted before each translation returned.
        QCoreApplication::sendPostedEvents(&rig.notice);
        // Two songs have failed by now, but the user was told once.
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().first().toString(), qt_error_string(ENOSPC));

        // The order matters: the first song's write now goes through, and only then does the
        // second song fail again. That failure is told anew, making two in all.
        rig.disk.succeed(rig.file(lines));
        QCOMPARE(rig.translate(lines), translated);
        QCOMPARE(rig.translate(other), translated);
        QCoreApplication::sendPostedEvents(&rig.notice);
        QCOMPARE(told.size(), 2);
    }

    // Changed lyrics of as many lines never get the old lines' translations.
    void otherTextsOfAsManyLinesAreTranslatedAgain()
    {
        LyricsTranslatorRig rig;
        rig.web.server.script(u"/translate_a/single"_s, {{200, translatorAnswer({u"Un\nDeux"_s})}, {200, translatorAnswer({u"Trois\nQuatre"_s})}});
        QCOMPARE(rig.translate({u"One"_s, u"Two"_s}), (QStringList{u"Un"_s, u"Deux"_s}));
        QCOMPARE(rig.translate({u"Three"_s, u"Four"_s}), (QStringList{u"Trois"_s, u"Quatre"_s}));
        // The first texts again, under the same key. They come from their own file, as the request
        // count of two shows.
        QCOMPARE(rig.translate({u"One"_s, u"Two"_s}), (QStringList{u"Un"_s, u"Deux"_s}));
        QCOMPARE(rig.web.server.log().size(), 2);
        // Both files exist side by side: the texts are part of the name, so the second song's
        // lines did not replace the first's.
        QCOMPARE(QDir(rig.cache.translations()).entryList(QDir::Files).size(), 2);
    }

    void translatorAnswersLaterOnTheMainThread()
    {
        LyricsTranslatorRig rig;
        // The delay keeps the answer from being ready by the time translate() returns.
        rig.web.server.answer(u"/translate_a/single"_s, {.status = 200, .body = translatorAnswer({u"Un"_s}), .delayMs = 50});
        // Is given pointers into the rig, which is declared first and therefore destroyed after
        // the translator.
        LyricsTranslator translator({&rig.web.web, &rig.disk, rig.cache, {}});
        QObject context;
        std::optional<QStringList> answer;
        QThread *answeredOn = nullptr;
        translator.translate({u"One"_s}, u"fr"_s, u"file-abc"_s, &context, [&](std::optional<QStringList> result) {
            answer = result;
            answeredOn = QThread::currentThread();
        });
        QVERIFY(!answer);
        // Runs the event loop while it waits, through which the answer reaches this thread.
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, QStringList{u"Un"_s});
        QCOMPARE(answeredOn, QThread::currentThread());

        bool answeredAfterContextWent = false;
        {
            QObject gone;
            // The text differs from the first request's, so no cache file answers it and the
            // server must be asked. The context is destroyed at the end of this block, with the
            // delayed answer still to come.
            translator.translate({u"Two"_s}, u"fr"_s, u"file-abc"_s, &gone,
                                 [&](std::optional<QStringList>) { answeredAfterContextWent = true; });
        }
        // These steps need their order: wait until the request has reached the server, let the
        // pool finish its work, then deliver whatever was posted. Checking sooner would pass just
        // because the answer had not arrived yet.
        QTRY_COMPARE(rig.web.server.log().size(), 2);
        rig.web.web.pool().waitForDone();
        QCoreApplication::processEvents();
        QVERIFY(!answeredAfterContextWent);
    }
};

ORVO_TEST_MAIN(LyricsTranslatorTest)

#include "tst_lyricstranslator.moc"
