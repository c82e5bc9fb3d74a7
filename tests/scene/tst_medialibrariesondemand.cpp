// The sound and music libraries stay out of a system that has played nothing and read no song,
// and come in with the first song read. A program of its own: the other test programs link TagLib
// and FFmpeg to write their song fixtures.
#include "Core/Assets/ResourceBundle.h"
#include "Model/Music/Library/FormatProbe.h"
#include "Platform/Audio/AudioDecoder.h"

#include "RunningSystem.h"
#include "TestMain.h"
#include "Waits.h"

#include <QFile>

namespace {

const QStringList kMediaLibraries{QStringLiteral("libavcodec"), QStringLiteral("libavformat"),
                                  QStringLiteral("libtag"), QStringLiteral("libQt6Multimedia")};

// The libraries of that list the process has mapped.
QStringList mappedOf(const QStringList &libraries)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(maps unreadable)")};
    const QString text = QString::fromUtf8(maps.readAll());
    QStringList mapped;
    for (const QString &library : libraries) {
        if (text.contains(u'/' + library + u'.'))
            mapped.append(library);
    }
    return mapped;
}

} // namespace

class MediaLibrariesOnDemandTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mappedOnlyOnceASongIsRead()
    {
        RunningSystem s;
        QVERIFY(s.start());
        OrvoTest::waitUntilAtRest(s.window);
        QCOMPARE(mappedOf(kMediaLibraries), QStringList());

        const QString sound = ResourceBundle::file(QStringLiteral("Audio/alert-boop.aiff"));
        const std::optional<FormatProbe::Result> probe = FormatProbe::probe(sound);
        QVERIFY(probe && probe->seconds > 0);
        const std::unique_ptr<AudioDecoder> decoder = AudioDecoder::open(sound, 48000, 1);
        QVERIFY(decoder);
        std::vector<float> samples;
        QVERIFY(decoder->decodeNext(samples) && !samples.empty());
        QCOMPARE(mappedOf(kMediaLibraries), kMediaLibraries);
    }
};

int main(int argc, char **argv)
{
    return OrvoTest::run<MediaLibrariesOnDemandTest>(argc, argv);
}

#include "tst_medialibrariesondemand.moc"
