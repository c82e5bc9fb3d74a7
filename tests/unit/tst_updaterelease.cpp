/*
 * Checks how an update record is decoded from JSON and how its data becomes text for the user.
 * Decoding is all or nothing: one known field of the wrong type rejects the record, while absent
 * optional fields and unknown keys are accepted. The other tests cover the choice of release notes
 * by language, the major version taken from a version string, and the wording of remaining time,
 * download progress and window title. They call plain functions on literal values, so they share
 * no state and can run in any order.
 */
#include "Model/Update/SoftwareUpdate.h"
#include "Model/Update/UpdateRelease.h"
#include "Model/Update/UpdateTexts.h"

#include "TestMain.h"

#include <QTest>

class UpdateReleaseTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("not available") << QByteArray(R"({"available":false})") << true;
        // The keys "seed" and "x" are the unknown ones; x even holds an array, and the record
        // still decodes.
        QTest::newRow("a whole record, unknown keys ignored")
            << QByteArray(R"({"available":true,"version":"28","build":101,"notes":{"en":"New"},"url":"a.zip",)"
                          R"("sha256":"AB","size":5,"minimumSystem":"12","beta":false,"seed":true,"signature":"c2ln","x":[1]})")
            << true;
        // Available is the one key that must be present; the first row shows that it is also
        // enough.
        QTest::newRow("available missing") << QByteArray(R"({"build":101})") << false;
        QTest::newRow("available as a string") << QByteArray(R"({"available":"true"})") << false;
        QTest::newRow("beta as a string") << QByteArray(R"({"available":true,"beta":"yes"})") << false;
        QTest::newRow("build as a string") << QByteArray(R"({"available":true,"build":"101"})") << false;
        // One more than the largest signed 64-bit value, 9223372036854775807. It must be refused
        // and not wrapped or rounded.
        QTest::newRow("build of 2^63") << QByteArray(R"({"available":true,"build":9223372036854775808})") << false;
        // A fraction is refused, not cut down to 101.
        QTest::newRow("build with a fraction") << QByteArray(R"({"available":true,"build":101.5})") << false;
        QTest::newRow("negative size") << QByteArray(R"({"available":true,"size":-1})") << false;
        QTest::newRow("notes holding a number") << QByteArray(R"({"available":true,"notes":{"en":1}})") << false;
        QTest::newRow("url as an object") << QByteArray(R"({"available":true,"url":{}})") << false;
        QTest::newRow("not JSON") << QByteArray("<html>") << false;
        // The top level must be an object, even if an array holds a valid record.
        QTest::newRow("an array") << QByteArray(R"([{"available":true}])") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void decoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        QCOMPARE(UpdateRelease::decode(json).has_value(), decodes);
    }

    void wholeRecordKeepsEveryField()
    {
        const auto release = UpdateRelease::decode(
            R"({"available":true,"version":"28","build":101,"url":"a.zip","sha256":"AB","size":5,"signature":"c2ln"})");
        // Ends the test here if decoding failed, before the lines below dereference the result.
        QVERIFY(release);
        QCOMPARE(release->build, 101);
        QCOMPARE(release->size, 5);
        QCOMPARE(*release->version, QStringLiteral("28"));
        // The signature comes through as the text it had in the JSON.
        QCOMPARE(*release->signature, QStringLiteral("c2ln"));
    }

    // Both zh-Hans and zh-Hant look for "zh" and then fall back to "en". Other languages take "en"
    // only: a German reader gets no notes rather than Chinese ones.
    void notesLanguage_data()
    {
        QTest::addColumn<QByteArray>("notes");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Chinese takes zh") << QByteArray(R"({"en":"E","zh":"Z"})") << "zh-Hans" << "Z";
        QTest::newRow("Chinese falls back to en") << QByteArray(R"({"en":"E"})") << "zh-Hant" << "E";
        QTest::newRow("German takes en") << QByteArray(R"({"en":"E","zh":"Z"})") << "de" << "E";
        QTest::newRow("German with zh only shows none") << QByteArray(R"({"zh":"Z"})") << "de" << "";
        QTest::newRow("no notes") << QByteArray() << "en" << "";
    }

    void notesLanguage()
    {
        QFETCH(QByteArray, notes);
        QFETCH(QString, language);
        QFETCH(QString, shown);
        // An empty column leaves the notes key out altogether, which decodes; an empty value
        // behind the key would not be valid JSON.
        const QByteArray json = notes.isEmpty() ? QByteArray(R"({"available":true})")
                                                : R"({"available":true,"notes":)" + notes + '}';
        QCOMPARE(UpdateRelease::decode(json)->notesFor(language), shown);
    }

    // The result is the text before the first blank or dot. If that is empty, as for "", " 26" or
    // ".5", it is "27".
    void majorVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("major");
        QTest::newRow("dotted") << "27.1" << "27";
        QTest::newRow("no blank or dot") << "26" << "26";
        QTest::newRow("with a word") << "28 beta 2" << "28";
        QTest::newRow("empty") << "" << "27";
        QTest::newRow("leading blank") << " 26" << "27";
        QTest::newRow("leading dot") << ".5" << "27";
    }

    void majorVersion()
    {
        QFETCH(QString, version);
        QFETCH(QString, major);
        QCOMPARE(SoftwareUpdate::majorVersion(version), major);
    }

    void remainingTime_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        // 0.2 would round to 0, so the value is raised to 1, which also takes the singular.
        QTest::newRow("under a second shows one") << 0.2 << "About 1 second remaining";
        // Rounding halves to the even number would give 4 here.
        QTest::newRow("a half rounds away from zero") << 4.5 << "About 5 seconds remaining";
        QTest::newRow("seconds") << 59.4 << "About 59 seconds remaining";
        // 80 / 60 is about 1.33 and rounds to 1; in the next row 150 / 60 = 2.5 rounds up to 3.
        QTest::newRow("one minute") << 80.0 << "About 1 minute remaining";
        QTest::newRow("minutes") << 150.0 << "About 3 minutes remaining";
        // 7300 / 3600 is about 2.03, shown as 2 hours.
        QTest::newRow("hours") << 7300.0 << "About 2 hours remaining";
    }

    void remainingTime()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(UpdateTexts::remaining(seconds), text);
    }

    void detail_data()
    {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<double>("secondsLeft");
        QTest::addColumn<QString>("text");
        // An expected size of 0 means unknown, so only the received amount is shown.
        QTest::newRow("size unknown") << qint64(512) << qint64(0) << -1.0 << "512 bytes";
        // Units are decimal: 1,500,000 bytes are 1.5 MB.
        QTest::newRow("size known") << qint64(1500000) << qint64(3400000) << -1.0 << "1.5 MB of 3.4 MB";
        QTest::newRow("with time left") << qint64(1500000) << qint64(3400000) << 3.0
                                        << "1.5 MB of 3.4 MB — About 3 seconds remaining";
    }

    void detail()
    {
        QFETCH(qint64, received);
        QFETCH(qint64, expected);
        QFETCH(double, secondsLeft);
        QFETCH(QString, text);
        // A negative number in the table stands for no estimate and is turned into an empty
        // optional here.
        QCOMPARE(UpdateTexts::detail(received, expected, secondsLeft < 0 ? std::nullopt : std::optional<double>(secondsLeft)),
                 text);
    }

    void progressTitle_data()
    {
        using M = UpdateTexts::Moment;
        // The moment travels through the table as an int and is cast back in the test.
        QTest::addColumn<int>("moment");
        QTest::addColumn<bool>("counting");
        QTest::addColumn<QString>("title");
        // A running countdown outranks the moment, even a failed one.
        QTest::newRow("countdown comes first") << int(M::failed) << true << "The update is ready";
        QTest::newRow("failed") << int(M::failed) << false << "The update couldn’t be installed";
        QTest::newRow("downloading") << int(M::downloading) << false << "Downloading OrvoOS 28 (Build 101)…";
        QTest::newRow("verifying") << int(M::verifying) << false << "Verifying update…";
        // Neither available nor idle is a stage of a running update, so both read as stopped.
        QTest::newRow("cancelled") << int(M::available) << false << "Update stopped";
        QTest::newRow("idle") << int(M::idle) << false << "Update stopped";
    }

    void progressTitle()
    {
        QFETCH(int, moment);
        QFETCH(bool, counting);
        QFETCH(QString, title);
        QCOMPARE(UpdateTexts::progressTitle(UpdateTexts::Moment(moment), counting, QStringLiteral("OrvoOS 28 (Build 101)")),
                 title);
    }
};

ORVO_TEST_MAIN(UpdateReleaseTest)
#include "tst_updaterelease.moc"
