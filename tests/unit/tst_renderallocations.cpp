#include "Platform/Audio/AudioPlayer.h"
#include "Platform/Audio/NullAudioOutput.h"

#include "AudioPlayerWaits.h"
#include "ManualClock.h"
#include "TestMain.h"
#include "WavFile.h"

#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <thread>

namespace {
// Set on the thread that runs the render, while it runs.
thread_local bool t_inRender = false;
std::atomic<qint64> g_renderAllocations{0};

void *allocate(std::size_t size)
{
    if (t_inRender)
        g_renderAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
} // namespace

// Every allocation of the process goes through here; those made inside the render are counted.
void *operator new(std::size_t size)
{
    return allocate(size);
}
void *operator new[](std::size_t size)
{
    return allocate(size);
}
void operator delete(void *p) noexcept
{
    std::free(p);
}
void operator delete[](void *p) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void *p, std::size_t) noexcept
{
    std::free(p);
}

namespace {
// A null output whose render calls are marked, so the allocator knows them.
class MarkingOutput final : public AudioOutput
{
public:
    explicit MarkingOutput(Clock &clock) : m_inner(clock, 48000, 2) {}
    int sampleRate() const override { return m_inner.sampleRate(); }
    int channelCount() const override { return m_inner.channelCount(); }
    void start(Render render) override
    {
        m_inner.start([render = std::move(render), this](float *out, qint64 frames) {
            t_inRender = true;
            const qint64 written = render(out, frames);
            t_inRender = false;
            m_rendered += written;
            return written;
        });
    }
    void stop() override { m_inner.stop(); }
    qint64 pendingMs() const override { return 0; }

    qint64 m_rendered = 0;

private:
    NullAudioOutput m_inner;
};
} // namespace

class RenderAllocationsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A minute of playing with volume changes and fades: the render, which runs on the audio
    // thread, allocates nothing.
    void theRenderNeverAllocates()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("minute.wav"));
        std::vector<float> samples(size_t(48000) * 2 * 62);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = float(0.3 * std::sin(double(i / 2) * 0.05));
        QVERIFY(writeWav(path, 48000, 2, samples));

        ManualClock clock;
        MarkingOutput *output = nullptr;
        AudioPlayer player(clock, [&clock, &output] {
            auto made = std::make_unique<MarkingOutput>(clock);
            output = made.get();
            return made;
        });
        QVERIFY(OrvoTest::openAndWait(player, path));
        QVERIFY(OrvoTest::playAndWait(player));
        for (int ms = 0; ms < 60000; ms += 10) {
            if (ms % 5000 == 0)
                player.setVolume(ms % 10000 == 0 ? 0.4f : 1.0f, ms % 20000 == 0 ? 0.5 : 0.0);
            clock.advance(10);
            // The decoder gets real time to keep ahead of the manual clock, as it does of a device.
            if (ms % 500 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        QVERIFY(output);
        // Most of the minute was sound, not underruns, even on a loaded machine.
        QVERIFY2(output->m_rendered > 48000 * 30, qPrintable(QString::number(output->m_rendered)));
        QCOMPARE(g_renderAllocations.load(), qint64(0));
    }
};

ORVO_TEST_MAIN(RenderAllocationsTest)
#include "tst_renderallocations.moc"
