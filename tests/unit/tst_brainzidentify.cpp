/*
 * Runs the MusicBrainz lookup against a loopback server and checks its result and the queries it
 * sends, besides testing the helpers that judge ids, quote search phrases and choose a release.
 * The builders at the top make the JSON of a reply; a test gives it to the rig's server first,
 * then starts the lookup through rig.run() and compares the Identification that comes back. An
 * empty Identification means that no usable reply was had, while Answered{} means that a reply
 * came but held no match.
 */
#include "Model/Music/Lookup/BrainzIdentify.h"
#include "Model/Music/Lookup/LookupIds.h"

#include "LookupMetaTypes.h"
#include "MusicWebRig.h"
#include "TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

using MusicLookup::Identification;
using MusicLookup::Match;

const QString kBrainzRecordingPath = QStringLiteral("/ws/2/recording/");
// Well formed, so that a cover address can be built from it.
const QString kBrainzReleaseId = QStringLiteral("6b4a8a2e-3f4e-4c0c-9b8e-2f4b1f0c7d11");

// An empty type or status leaves its key out altogether, as in a reply that lacks it, rather than
// sending an empty string.
QJsonObject brainzRelease(const QString &id, const QString &title, const QString &type, const QString &status)
{
    QJsonObject release{{QStringLiteral("id"), id}, {QStringLiteral("title"), title}};
    if (!type.isEmpty())
        release.insert(QStringLiteral("release-group"), QJsonObject{{QStringLiteral("primary-type"), type}});
    if (!status.isEmpty())
        release.insert(QStringLiteral("status"), status);
    return release;
}

// The length is in milliseconds, while the lookup takes and returns seconds: 205000 here comes
// back as 205.0. At 0 the key is left out. The score is a double so that 85.5 can be sent.
QJsonObject brainzRecording(const QString &title, const QJsonArray &credits, double score = 100, double millis = 0,
                            const QJsonArray &releases = {})
{
    QJsonObject recording{{QStringLiteral("title"), title}, {QStringLiteral("score"), score}, {QStringLiteral("artist-credit"), credits}};
    if (millis > 0)
        recording.insert(QStringLiteral("length"), millis);
    if (!releases.isEmpty())
        recording.insert(QStringLiteral("releases"), releases);
    return recording;
}

QJsonObject brainzCredit(const QString &name, const QString &joinPhrase = {})
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("joinphrase"), joinPhrase}};
}

QByteArray brainzBody(const QJsonArray &recordings)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("recordings"), recordings}}).toJson(QJsonDocument::Compact);
}

} // namespace

class TestBrainzIdentify : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ids_data();
    void ids();
    void quotedPhrase_data();
    void quotedPhrase();
    void preferredRelease_data();
    void preferredRelease();
    void recordings_data();
    void recordings();
    void pairsInOrderWithEscapedPhrases();
    void nothingSentForOnePart();
    void everyRequestFailing();
};

void TestBrainzIdentify::ids_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("isBrainzId");
    QTest::addColumn<QString>("numeric");
    QTest::newRow("uuid") << QJsonValue(kBrainzReleaseId) << true << QString();
    QTest::newRow("upper-case uuid") << QJsonValue(kBrainzReleaseId.toUpper()) << true << QString();
    // A release id becomes part of the path of the cover address, so text that could change that
    // path, or add a query as in the next row, must not count as an id.
    QTest::newRow("climbing out") << QJsonValue(QStringLiteral("../../etc")) << false << QString();
    QTest::newRow("uuid and a query") << QJsonValue(kBrainzReleaseId + QStringLiteral("?x=1")) << false << QString();
    QTest::newRow("integer") << QJsonValue(1440857781.0) << false << QStringLiteral("1440857781");
    QTest::newRow("negative") << QJsonValue(-42.0) << false << QStringLiteral("-42");
    QTest::newRow("fraction") << QJsonValue(85.5) << false << QString();
    // From 2^53 on, doubles no longer tell neighbouring whole numbers apart: 9007199254740992 and
    // 9007199254740993 share one. An id up there could belong to another item and is refused; this
    // is the last one accepted.
    QTest::newRow("2^53 - 1") << QJsonValue(9007199254740991.0) << false << QStringLiteral("9007199254740991");
    QTest::newRow("2^53 + 1 reads as 2^53") << QJsonDocument::fromJson("[9007199254740993]").array().first() << false << QString();
    QTest::newRow("integer as text") << QJsonValue(QStringLiteral("123")) << false << QString();
}

// For the number rows toString() gives an empty string, so these also check that empty text is no
// MusicBrainz id.
void TestBrainzIdentify::ids()
{
    QFETCH(QJsonValue, value);
    QFETCH(QString, numeric);
    QTEST(MusicLookup::isMusicBrainzId(value.toString()), "isBrainzId");
    QCOMPARE(MusicLookup::numericId(value).value_or(QString()), numeric);
}

void TestBrainzIdentify::quotedPhrase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("phrase");
    QTest::newRow("plain") << QStringLiteral("Song") << QStringLiteral("\"Song\"");
    QTest::newRow("quotes") << QStringLiteral("Say \"Hi\"") << QStringLiteral("\"Say \\\"Hi\\\"\"");
    QTest::newRow("a trailing backslash cannot end the phrase") << QStringLiteral("AC\\") << QStringLiteral("\"AC\\\\\"");
}

void TestBrainzIdentify::quotedPhrase()
{
    QFETCH(QString, text);
    QTEST(MusicLookup::quotedPhrase(text), "phrase");
}

void TestBrainzIdentify::preferredRelease_data()
{
    QTest::addColumn<QJsonArray>("releases");
    QTest::addColumn<QString>("title");
    // The winner stands last, so its place cannot explain the choice. The single is official but
    // no album, the bootleg an album but not official.
    QTest::newRow("official album wins")
        << QJsonArray{brainzRelease(kBrainzReleaseId, QStringLiteral("Single"), QStringLiteral("Single"), QStringLiteral("Official")),
                      brainzRelease(kBrainzReleaseId, QStringLiteral("Bootleg"), QStringLiteral("Album"), QStringLiteral("Bootleg")),
                      brainzRelease(kBrainzReleaseId, QStringLiteral("Album"), QStringLiteral("Album"), QStringLiteral("Official"))}
        << QStringLiteral("Album");
    QTest::newRow("official compilation before a promotional EP")
        << QJsonArray{brainzRelease(kBrainzReleaseId, QStringLiteral("Compilation"), QStringLiteral("Compilation"), QStringLiteral("Official")),
                      brainzRelease(kBrainzReleaseId, QStringLiteral("EP"), QStringLiteral("EP"), QStringLiteral("Promotion"))}
        << QStringLiteral("Compilation");
    QTest::newRow("ties keep the first")
        << QJsonArray{brainzRelease(kBrainzReleaseId, QStringLiteral("First"), {}, {}),
                      brainzRelease(kBrainzReleaseId, QStringLiteral("Second"), {}, {})}
        << QStringLiteral("First");
    QTest::newRow("none") << QJsonArray() << QString();
}

void TestBrainzIdentify::preferredRelease()
{
    QFETCH(QJsonArray, releases);
    const std::optional<QJsonObject> release = MusicLookup::preferredRelease(releases);
    QTEST(release ? release->value(QStringLiteral("title")).toString() : QString(), "title");
}

// The length column is the file's own, in seconds, with 0 for unknown. Each row serves one
// recording, so Answered{} means that this recording was turned down.
void TestBrainzIdentify::recordings_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<double>("length");
    QTest::addColumn<QJsonArray>("recordings");
    QTest::addColumn<Identification>("expected");

    const QString file = QStringLiteral("Anna Vale - Night Drive");
    const QJsonArray anna{brainzCredit(QStringLiteral("Anna Vale"))};
    const QJsonArray annaFeatKit{brainzCredit(QStringLiteral("Anna Vale"), QStringLiteral(" feat. ")), brainzCredit(QStringLiteral("Kit Moreau"))};
    // Both artist fields stay "Anna Vale" even where the recording credits a second person: a
    // guest goes into the title, with the join word as the credit spells it.
    const auto match = [](const QString &title, std::optional<QString> album = {}, std::optional<QUrl> artwork = {},
                          std::optional<double> length = {}) {
        return Identification(MusicLookup::Answered{Match{title, QStringLiteral("Anna Vale"), album, QStringLiteral("Anna Vale"), artwork, length}});
    };
    // 85 is the lowest score accepted: 84 is turned down here and 85 passes in the next row with
    // all else equal.
    QTest::newRow("score 84 never") << file << 0.0 << QJsonArray{brainzRecording(QStringLiteral("Night Drive"), anna, 84)}
                                    << Identification(MusicLookup::Answered{});
    QTest::newRow("score 85") << file << 0.0 << QJsonArray{brainzRecording(QStringLiteral("Night Drive"), anna, 85)}
                              << match(QStringLiteral("Night Drive"));
    QTest::newRow("score 85.5 is no integer") << file << 0.0 << QJsonArray{brainzRecording(QStringLiteral("Night Drive"), anna, 85.5)}
                                              << Identification(MusicLookup::Answered{});
    // 206000 ms is 206 s, 6 s off the file's 200 s and too far. The next row is off by exactly 5 s
    // and still matches.
    QTest::newRow("6 s longer") << file << 200.0 << QJsonArray{brainzRecording(QStringLiteral("Night Drive"), anna, 100, 206000)}
                                << Identification(MusicLookup::Answered{});
    QTest::newRow("5 s longer") << file << 200.0 << QJsonArray{brainzRecording(QStringLiteral("Night Drive"), anna, 100, 205000)}
                                << match(QStringLiteral("Night Drive"), {}, {}, 205.0);
    // With 0 for the file there is nothing to compare, so even 999 s is accepted, and the match
    // carries the recording's length.
    QTest::newRow("length unknown") << file << 0.0 << QJsonArray{brainzRecording(QStringLiteral("Night Drive"), anna, 100, 999000)}
                                    << match(QStringLiteral("Night Drive"), {}, {}, 999.0);
    QTest::newRow("featured note added") << file << 0.0 << QJsonArray{brainzRecording(QStringLiteral("Night Drive"), annaFeatKit)}
                                         << match(QStringLiteral("Night Drive (feat. Kit Moreau)"));
    QTest::newRow("ft. as written") << file << 0.0
        << QJsonArray{brainzRecording(QStringLiteral("Night Drive"), {brainzCredit(QStringLiteral("Anna Vale"), QStringLiteral(" ft. ")), brainzCredit(QStringLiteral("Kit Moreau"))})}
        << match(QStringLiteral("Night Drive (ft. Kit Moreau)"));
    QTest::newRow("& adds nothing") << file << 0.0
        << QJsonArray{brainzRecording(QStringLiteral("Night Drive"), {brainzCredit(QStringLiteral("Anna Vale"), QStringLiteral(" & ")), brainzCredit(QStringLiteral("Kit Moreau"))})}
        << match(QStringLiteral("Night Drive"));
    QTest::newRow("already featured") << file << 0.0
        << QJsonArray{brainzRecording(QStringLiteral("Night Drive (feat. Kit Moreau)"), annaFeatKit)}
        << match(QStringLiteral("Night Drive (feat. Kit Moreau)"));
    // The file name has a note that the recording lacks, and the two still match. The title
    // returned is the recording's, so "(feat. Guest)" is gone.
    QTest::newRow("searched by its last spelling") << QStringLiteral("Anna Vale - Night Drive (feat. Guest)") << 0.0
        << QJsonArray{brainzRecording(QStringLiteral("Night Drive"), anna)} << match(QStringLiteral("Night Drive"));
    // BASE holds the place of the server's address, which is known only once recordings() has made
    // its rig.
    QTest::newRow("release and cover") << file << 0.0
        << QJsonArray{brainzRecording(QStringLiteral("Night Drive"), anna, 100, 0,
                                      {brainzRelease(kBrainzReleaseId, QStringLiteral("Roads"), QStringLiteral("Album"), QStringLiteral("Official"))})}
        << match(QStringLiteral("Night Drive"), QStringLiteral("Roads"), QUrl(QStringLiteral("BASE/release/") + kBrainzReleaseId + QStringLiteral("/front-500")));
    // Only the cover depends on the id: the album title is still taken over when the id is not a
    // UUID.
    QTest::newRow("a release id of another form has no cover") << file << 0.0
        << QJsonArray{brainzRecording(QStringLiteral("Night Drive"), anna, 100, 0,
                                      {brainzRelease(QStringLiteral("../../x"), QStringLiteral("Roads"), QStringLiteral("Album"), QStringLiteral("Official"))})}
        << match(QStringLiteral("Night Drive"), QStringLiteral("Roads"));
    QTest::newRow("another artist") << file << 0.0
        << QJsonArray{brainzRecording(QStringLiteral("Night Drive"), {brainzCredit(QStringLiteral("Someone"))})}
        << Identification(MusicLookup::Answered{});
    // The credit is a bare string where an object is due. The recording is passed over, and the
    // reply still counts as answered.
    QTest::newRow("credits not objects") << file << 0.0
        << QJsonArray{QJsonObject{{QStringLiteral("title"), QStringLiteral("Night Drive")}, {QStringLiteral("score"), 100},
                                  {QStringLiteral("artist-credit"), QJsonArray{QStringLiteral("Anna Vale")}}}}
        << Identification(MusicLookup::Answered{});
}

void TestBrainzIdentify::recordings()
{
    QFETCH(QString, fileName);
    QFETCH(double, length);
    QFETCH(QJsonArray, recordings);
    QFETCH(Identification, expected);
    MusicWebRig rig;
    rig.server.answer(kBrainzRecordingPath, {200, brainzBody(recordings)});
    if (expected && expected->match && expected->match->artworkURL)
        expected->match->artworkURL = QUrl(expected->match->artworkURL->toString().replace(QStringLiteral("BASE"), rig.server.base().toString()));

    QCOMPARE(rig.run([&] { return MusicLookup::identifyOnMusicBrainz(rig.call(), fileName, length); }), expected);
}

// Each of the two parts is tried as the recording title with the other as artist, the first part
// as title first. The & and + must arrive as text: unencoded, & would end the query parameter and
// + could be read as a space.
void TestBrainzIdentify::pairsInOrderWithEscapedPhrases()
{
    MusicWebRig rig;
    rig.server.answer(kBrainzRecordingPath, {200, brainzBody({})});

    const Identification answer = rig.run([&] {
        return MusicLookup::identifyOnMusicBrainz(rig.call(), QStringLiteral("AC\\DC - Say \"Hi\" & Go + 周"), 0);
    });

    QCOMPARE(answer, Identification(MusicLookup::Answered{}));
    const QList<LoopbackHttpServer::Request> log = rig.server.log();
    QCOMPARE(log.size(), 2);
    QCOMPARE(log[0].queryValue(QStringLiteral("query")), QStringLiteral("recording:\"AC\\\\DC\" AND artist:\"Say \\\"Hi\\\" & Go + 周\""));
    QCOMPARE(log[1].queryValue(QStringLiteral("query")), QStringLiteral("recording:\"Say \\\"Hi\\\" & Go + 周\" AND artist:\"AC\\\\DC\""));
    QCOMPARE(log[1].queryValue(QStringLiteral("fmt")), QStringLiteral("json"));
    QCOMPARE(log[1].queryValue(QStringLiteral("limit")), QStringLiteral("10"));
    // One token a request: the second waited for the gate.
    QCOMPARE(rig.clock.uptimeMs(), qint64(1200));
}

// Without a separator there is no artist to pair with the title, so the result is empty and not
// Answered{}, which would claim a reply.
void TestBrainzIdentify::nothingSentForOnePart()
{
    MusicWebRig rig;
    QCOMPARE(rig.run([&] { return MusicLookup::identifyOnMusicBrainz(rig.call(), QStringLiteral("Just A Title"), 0); }),
             Identification());
    QVERIFY(rig.server.log().isEmpty());
}

void TestBrainzIdentify::everyRequestFailing()
{
    MusicWebRig rig;
    rig.server.answer(kBrainzRecordingPath, {500, "{}"});
    QCOMPARE(rig.run([&] { return MusicLookup::identifyOnMusicBrainz(rig.call(), QStringLiteral("A - B - C"), 0); }),
             Identification());
    // Six requests show that a failure does not end the lookup: it tries on, and only then reports
    // that it has no answer.
    QCOMPARE(rig.server.requestCount(kBrainzRecordingPath), 6);
}

ORVO_TEST_MAIN(TestBrainzIdentify)
#include "tst_brainzidentify.moc"
