#include "Core/Regional/FormatLocale.h"
#include "Core/Localization/Localization.h"
#include "Model/Music/Playback/OutputSampleRate.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Platform/Audio/NullAudioOutput.h"
#include "Platform/Audio/OutputRateDevice.h"
#include "Platform/UserDefaults.h"

#include "AudioFixtures.h"
#include "ManualClock.h"
#include "QmlScene.h"
#include "SceneQuery.h"
#include "TestMain.h"
#include "TestServices.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <memory>
#include <thread>

namespace {

const char *const kMusicPlayerScene = R"(
import QtQuick
import QtQuick.Window
import OrvoOS

Window {
    id: root
    width: 360; height: 80; visible: true
    property QtObject player
    MusicPlaybackScrubber { objectName: "scrubber"; x: 20; y: 20; width: 320; player: root.player }
}
)";

} // namespace

// The kit's scrubber reads the real player: a restored song shows at its time, a click seeks the
// song, and playing moves the times.
class MusicPlayerSceneTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Destruction runs in reverse order of declaration, so the clock, defaults and rate, which the
    // player is given by reference, have to stand above it.
    std::unique_ptr<TestServices> m_services;
    std::unique_ptr<QmlScene> m_scene;
    ManualClock m_clock;
    std::unique_ptr<UserDefaults> m_defaults;
    NullOutputRateDevice m_device;
    std::unique_ptr<OutputSampleRate> m_rate;
    std::unique_ptr<MusicPlayer> m_player;

    // With no enclosing item the search covers the whole window. When nothing visible matches,
    // value(0) yields null rather than failing.
    QQuickItem *named(const char *name, QQuickItem *within = nullptr) const
    {
        return SceneQuery::visibleNamed(within ? within : m_scene->window->contentItem(), name).value(0);
    }
    QString text(const char *name) const { return named(name, named("scrubber"))->property("text").toString(); }

private Q_SLOTS:
    void initTestCase()
    {
        const QString song = m_dir.filePath(QStringLiteral("ladder.wav"));
        QVERIFY(AudioFixtures::writeLadder(song, AudioFixtures::Format::wav,
                                           {.sampleRate = 48000, .channels = 2, .bits = 16, .seconds = 8}));
        m_services = std::make_unique<TestServices>();
        m_services->root().localization().setFormatLocale(FormatLocale());
        m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(QStringLiteral("defaults.json")), m_clock);
        // The position has to be stored before restorePlayback runs, and its trackID has to equal
        // the track's id below.
        m_defaults->set(QLatin1String(MusicPlaybackPosition::kKey), QByteArray(R"({"trackID":"ladder","seconds":5.5})"));
        m_rate = std::make_unique<OutputSampleRate>(m_device, m_clock);
        // The outputs made here run on the manual clock, with the same 48000 Hz and two channels
        // as the written file.
        m_player = std::make_unique<MusicPlayer>(*m_defaults, m_clock, *m_rate, [this] {
            return std::make_unique<NullAudioOutput>(m_clock, 48000, 2);
        });
        Track track;
        track.id = QStringLiteral("ladder");
        track.path = song;
        m_player->restorePlayback({track});
        QVERIFY(m_player->hasTrack());
        // Loading finishes asynchronously, so the event loop turns until it is done.
        QTRY_VERIFY(!m_player->isLoading());
        m_scene = std::make_unique<QmlScene>(kMusicPlayerScene, m_services->root());
        m_scene->window->setProperty("player", QVariant::fromValue<QObject *>(m_player.get()));
        QVERIFY(QTest::qWaitForWindowExposed(m_scene->window.get(), OrvoTest::kWaitMs));
    }

    void cleanupTestCase()
    {
        // The window holds a plain pointer to the player, so the scene goes first.
        m_scene.reset();
        m_player.reset();
    }

    void aRestoredSongShowsAtItsTime()
    {
        // Both times drop the fraction: 5.5 of 8 seconds reads 0:05, and the 2.5 left reads 0:02
        // behind a true minus sign.
        QCOMPARE(text("elapsedTime"), QStringLiteral("0:05"));
        QCOMPARE(text("remainingTime"), QStringLiteral("\u22120:02"));
    }

    void aClickSeeksTheSong()
    {
        QQuickItem *frame = named("scrubberFrame", named("scrubber"));
        const QPoint quarter = frame->mapToScene(QPointF(frame->width() / 4, frame->height() / 2)).toPoint();
        const int revision = m_player->property("seekRevision").toInt();
        QTest::mouseClick(m_scene->window.get(), Qt::LeftButton, {}, quarter);
        // One more than before the click means that press and release together made a single seek.
        QCOMPARE(m_player->property("seekRevision").toInt(), revision + 1);
        // A quarter of 8 seconds is 2.0. The click lands on a whole pixel, hence the tolerance.
        QVERIFY2(std::abs(m_player->playbackTime() - 2.0) < 0.05, qPrintable(QString::number(m_player->playbackTime())));
        QCOMPARE(text("elapsedTime"), QStringLiteral("0:02"));
    }

    void playingMovesTheTimes()
    {
        m_player->togglePlay();
        QTRY_VERIFY(m_player->isPlaying());
        // Until the song has been heard into its fourth second; the decoder, a thread of its own,
        // gets a moment of real time now and then to keep ahead of the manual clock.
        for (int ms = 0; ms < 10000 && m_player->playbackTime() < 3.2; ms += 10) {
            if (ms % 50 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            m_clock.advance(10);
            QCoreApplication::processEvents();
        }
        // The loop also ends after 10 seconds of manual time, so reaching 3.2 is checked
        // separately.
        QVERIFY(m_player->playbackTime() >= 3.2);
        QTRY_COMPARE(text("elapsedTime"), QStringLiteral("0:03"));
        m_player->pause();
        QCOMPARE(text("elapsedTime"), QStringLiteral("0:03"));
    }
};

ORVO_TEST_MAIN(MusicPlayerSceneTest)
#include "tst_musicplayer_scene.moc"
