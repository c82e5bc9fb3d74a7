/*
 * Checks the PipeWire output rate on three levels. The first test feeds report lines to the
 * settings reader and compares the id, rate and allowed rates it ends up with. The second starts a
 * server for the test, lets the device find it and asks OutputSampleRate to prepare songs, reading
 * the forced rate back from the server. The third points the device at an empty runtime folder,
 * where preparing must still succeed but adjust nothing.
 */
#include "Core/Clock/Clock.h"
#include "Model/Music/Library/AudioQuality.h"
#include "Model/Music/Playback/OutputSampleRate.h"
#include "Platform/Audio/PipeWireRateDevice.h"

#include "OptionalMetaTypes.h"
#include "PrivatePipeWire.h"
#include "TestMain.h"
#include "TryWaits.h"

#include <QTemporaryDir>

using RateRanges = QList<OutputRateDevice::RateRange>;

namespace {

// Fills in just what these tests need, a lossless codec and the rate; the other fields keep their
// defaults.
AudioQuality lossless(double rate)
{
    AudioQuality quality;
    quality.codec = QStringLiteral("FLAC");
    quality.lossless = true;
    quality.sampleRate = rate;
    return quality;
}

// Prepares the output for a song of that quality and waits for the answer.
bool prepared(OutputSampleRate &output, const AudioQuality &quality)
{
    // Stays empty until the callback runs, so a missing answer can be told from a refusal while
    // waiting. The result is false for both, and the && keeps an empty answer from being read.
    std::optional<bool> answer;
    output.prepare(quality, [&answer](bool ok) { answer = ok; });
    return QTest::qWaitFor([&] { return answer.has_value(); }, OrvoTest::kWaitMs) && *answer;
}

} // namespace

// The output rate over PipeWire: what the tool's report says, and switching a private server's
// graph rate there and back.
class PipeWireRateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theReportReads_data()
    {
        QTest::addColumn<QByteArrayList>("lines");
        QTest::addColumn<std::optional<quint32>>("id");
        QTest::addColumn<std::optional<double>>("rate");
        QTest::addColumn<RateRanges>("allowed");
        const QByteArray found = "Found \"settings\" metadata 29";
        const QByteArray rate = "update: id:0 key:'clock.rate' value:'48000' type:''";
        // The rate is taken even before a Found line has named the settings object; the id stays
        // empty until then.
        QTest::newRow("nothing yet") << QByteArrayList{rate} << std::optional<quint32>() << std::optional<double>(48000)
                                     << RateRanges{};
        // A forced rate of 0 means nothing is forced, so clock.rate stands.
        QTest::newRow("the server's rate") << QByteArrayList{found, rate, "update: id:0 key:'clock.force-rate' value:'0' type:''"}
                                           << std::optional<quint32>(29) << std::optional<double>(48000) << RateRanges{};
        // A forced rate other than 0 wins over clock.rate, so 96000 is reported and not 48000.
        QTest::newRow("a forced rate") << QByteArrayList{found, rate, "update: id:0 key:'clock.force-rate' value:'96000' type:'(null)'"}
                                       << std::optional<quint32>(29) << std::optional<double>(96000) << RateRanges{};
        // The remove line drops the forced value, and the 48000 read earlier shows again.
        QTest::newRow("the force removed")
            << QByteArrayList{found, rate, "update: id:0 key:'clock.force-rate' value:'96000' type:''", "remove: id:0 key:'clock.force-rate'"}
            << std::optional<quint32>(29) << std::optional<double>(48000) << RateRanges{};
        // Spaces and commas both separate the rates, and a single rate becomes a range whose two
        // ends are equal.
        QTest::newRow("allowed rates")
            << QByteArrayList{found, rate, "update: id:0 key:'clock.allowed-rates' value:'[ 44100 48000, 96000 ]' type:''"}
            << std::optional<quint32>(29) << std::optional<double>(48000)
            << RateRanges{{44100, 44100}, {48000, 48000}, {96000, 96000}};
        // Subject 31 is not the settings subject 0, so its 96000 is ignored. The second Found line
        // leaves the id at 29, and since "fast" is no number the rate stays empty.
        QTest::newRow("another subject and odd lines")
            << QByteArrayList{found, "update: id:31 key:'clock.rate' value:'96000' type:''", "Found \"settings\" metadata 0",
                              "update: id:0 key:'clock.rate' value:'fast' type:''", "garbage"}
            << std::optional<quint32>(29) << std::optional<double>() << RateRanges{};
    }
    void theReportReads()
    {
        QFETCH(QByteArrayList, lines);
        PipeWireRateDevice::Settings settings;
        // The order of the lines matters, as a later one can replace or remove what an earlier one
        // set.
        for (const QByteArray &line : lines)
            settings.read(line + '\n');
        QTEST(settings.id, "id");
        QTEST(settings.rate(), "rate");
        QTEST(settings.allowedRates(), "allowed");
    }

    // A high-resolution song forces the graph to its rate when the user allows that rate; the next
    // song at an ordinary rate lets the graph vary again.
    void switchesAPrivateServersRate()
    {
        PrivatePipeWire server;
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        // Set before the device is made; the wait below uses these three rates to tell that the
        // settings have arrived.
        QVERIFY(server.setSetting(QStringLiteral("clock.allowed-rates"), QStringLiteral("[ 44100 48000 96000 ]")));
        PipeWireRateDevice device(server.environment());
        // What the device knows arrives bit by bit: the output is empty at first, and 0 would mean
        // there is none. Waiting for a real id and all three rates makes it sound to read the id
        // below.
        QVERIFY(QTest::qWaitFor([&] {
            const std::optional<quint32> id = device.defaultOutput();
            return id && *id != 0 && device.availableRates(*id).size() == 3;
        }, OrvoTest::kWaitMs));
        const quint32 id = *device.defaultOutput();
        QCOMPARE(device.nominalRate(id), std::optional<double>(48000));

        SystemClock clock;
        OutputSampleRate output(device, clock);
        QVERIFY(prepared(output, lossless(96000)));
        QCOMPARE(device.nominalRate(id), std::optional<double>(96000));
        // The rate is checked on both sides, in what the device reports and in the setting the
        // server holds.
        QCOMPARE(server.setting(QStringLiteral("clock.force-rate")), QStringLiteral("96000"));

        // Not a rate the user allows: the graph goes back to its own and stays there.
        QVERIFY(prepared(output, lossless(88200)));
        // 88200 is not in the allowed list. prepare() still answers true, but the force of 96000
        // is lifted by writing 0.
        QCOMPARE(server.setting(QStringLiteral("clock.force-rate")), QStringLiteral("0"));
        QCOMPARE(device.nominalRate(id), std::optional<double>(48000));
        QVERIFY(!output.adjustment());
    }

    // Where no server answers there is no device, and nothing is ever switched.
    void withoutAServerThereIsNoDevice()
    {
        // An empty folder as runtime directory holds no server socket to connect to.
        // PIPEWIRE_REMOTE is removed as well, since it could name a server elsewhere.
        QTemporaryDir empty;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), empty.path());
        environment.insert(QStringLiteral("PIPEWIRE_RUNTIME_DIR"), empty.path());
        environment.remove(QStringLiteral("PIPEWIRE_REMOTE"));
        PipeWireRateDevice device(environment);
        // Here 0 is an answer, that there is no output, while an empty value means it is not known
        // yet; the test waits for the former.
        QVERIFY(QTest::qWaitFor([&] { return device.defaultOutput() == std::optional<quint32>(0); }, OrvoTest::kWaitMs));
        SystemClock clock;
        OutputSampleRate output(device, clock);
        // Having nothing to switch is no failure: prepare() answers true and no adjustment is
        // recorded.
        QVERIFY(prepared(output, lossless(96000)));
        QVERIFY(!output.adjustment());
    }
};

ORVO_TEST_MAIN(PipeWireRateTest)
#include "tst_pipewirerate.moc"
