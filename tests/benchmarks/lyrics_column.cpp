// Plays a song of word-timed lyrics through the lyrics column for a few seconds and reports the
// process's CPU, the main thread's CPU and the frame times, next to the same window with only its
// backing, and with the column present but its window's render budget at 0.
// Run under a display: xvfb-run -a bin/orvo-benchmark lyrics_column [seconds]

#include "BenchmarkProgram.h"
#include "BenchmarkSupport.h"
#include "SceneWindow.h"
#include "TestServices.h"

#include "App/SystemServices.h"
#include "Model/Music/Lyrics/LyricsStore.h"
#include "Platform/HostDisk.h"

#include <QElapsedTimer>
#include <QQuickWindow>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace lyrics_column_benchmark {

namespace {

// The player's face: a song that plays on the real clock from 0.
class BenchmarkPlayer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double currentTime READ currentTime)
    Q_PROPERTY(bool isPlaying MEMBER isPlaying CONSTANT)
    Q_PROPERTY(int seekRevision MEMBER seekRevision CONSTANT)

public:
    bool isPlaying = true;
    int seekRevision = 0;
    QElapsedTimer started;

    // Returns seconds since started was started, and 0 before that, because a QElapsedTimer is
    // invalid until its first start. The property has no NOTIFY signal, so a QML binding on it is
    // not told when it moves; whoever shows the position has to read it again for each update.
    double currentTime() const { return started.isValid() ? started.nsecsElapsed() / 1e9 : 0; }
    // Ignores the position it is given, so the song time is the timer's alone and no call from the
    // scene can shift the lines being measured.
    Q_INVOKABLE void seek(double) {}
};

// One scene serves all three measurements. Setting withLyrics to false deactivates the Loader,
// which destroys the LyricsView and leaves only the coloured window. Setting hidden goes through
// the alias to the budget's minimized flag and keeps the view loaded. The store and player
// properties are null until run() sets them after creation.
const char *const kBenchmarkScene = R"(
import QtQuick
import QtQuick.Window
import OrvoOS

Window {
    id: root
    width: 700; height: 800; visible: true
    color: "#1c1c1e"
    property bool withLyrics: true
    property alias hidden: budget.minimized
    property LyricsStore store
    property QtObject player
    WindowBudget { id: budget; focused: true }
    Item {
        anchors.fill: parent
        WindowEnvironment.renderBudget: budget.budget
        Loader {
            anchors.fill: parent
            active: root.withLyrics
            sourceComponent: LyricsView {
                store: root.store
                player: root.player
                showTranslation: true
            }
        }
    }
}
)";

// Makes 80 lines, one every 1.5 s and each 1.4 s long, so the last starts at 118.5 s and ends at
// 119.9 s. The two measurements with the column must fit in that time; at the default 5 s they are
// over after about 12 s of song.
LyricsStore::Lyrics benchmarkLyrics()
{
    LyricsStore::Lyrics lyrics;
    lyrics.trackID = QStringLiteral("benchmark");
    for (int i = 0; i < 80; ++i) {
        LyricLine line;
        line.start = i * 1.5;
        line.end = line.start + 1.4;
        line.text = QStringLiteral("Every lantern on the harbour turning gold %1").arg(i);
        line.translation = QStringLiteral("Jede Laterne am Hafen wird zu Gold");
        const QStringList words = line.text.split(QLatin1Char(' '));
        // Words follow one another without gaps, 0.2 s each. The line with i = 2 starts at 3.0 s,
        // so its third word, "on", runs from 3.4 to 3.6 s.
        for (qsizetype w = 0; w < words.size(); ++w)
            line.words.append({words[w], line.start + w * 0.2, line.start + (w + 1) * 0.2});
        lyrics.lines.append(line);
    }
    return lyrics;
}

struct Figures
{
    // Both CPU figures are seconds used during the window; report() turns them into shares of a
    // core.
    double processCpu = 0;
    double mainCpu = 0;
    int frames = 0;
    double medianFrameMs = 0;
    double slowestFrameMs = 0;
};

Figures measure(QQuickWindow *window, int seconds)
{
    std::vector<double> gaps;
    QElapsedTimer sinceFrame;
    sinceFrame.start();
    // The direct connection runs the lambda inside the signal's emission, so the gap is taken at
    // the swap itself even if a render thread emits it, not when the main thread gets round to a
    // queued call. The first gap runs from the start of measuring to the first swap.
    const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        gaps.push_back(sinceFrame.nsecsElapsed() / 1e6);
        sinceFrame.restart();
    }, Qt::DirectConnection);
    const double process = Benchmark::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    // This clock counts the calling thread only, so measure() has to be called on the main thread
    // for mainCpu to mean what report() prints.
    const double main = Benchmark::cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    Benchmark::idle(seconds * 1000);
    Figures figures;
    figures.processCpu = Benchmark::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process;
    figures.mainCpu = Benchmark::cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - main;
    // The lambda refers to locals of this function, so the connection must end before they go out
    // of scope.
    QObject::disconnect(connection);
    figures.frames = int(gaps.size());
    // With a render budget of 0 there may be no swap at all. Then the times stay 0, and the end
    // iterator that max_element returns for an empty vector is not dereferenced.
    if (!gaps.empty()) {
        figures.medianFrameMs = Benchmark::median(gaps);
        figures.slowestFrameMs = *std::max_element(gaps.begin(), gaps.end());
    }
    return figures;
}

// Shares are of one core: 2.5 s of CPU in a 5 s window prints as 50%. The process figure sums all
// threads and can pass 100%.
void report(const char *what, const Figures &figures, int seconds)
{
    std::printf("%-34s CPU %5.1f%% of a core (main thread %5.1f%%), %4d frames, median %6.2f ms, slowest %7.2f ms\n",
                what, 100 * figures.processCpu / seconds, 100 * figures.mainCpu / seconds, figures.frames,
                figures.medianFrameMs, figures.slowestFrameMs);
}

} // namespace

int run(int argc, char **argv)
{
    Benchmark::drawOnTheDisplay();
    // Declared first so that it is destroyed last: the folder is still there while the store, the
    // services and the application are torn down.
    QTemporaryDir home;
    Benchmark::usePrivateHome(home.path());
    QGuiApplication app(argc, argv);
    // Text that is not a number gives 0 from atoi, which becomes 1, so report() does not divide by
    // zero.
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    TestServices services;
    HostDisk disk;
    LyricsStore store(disk, MusicCache::standard());
    store.setLyrics(benchmarkLyrics());
    BenchmarkPlayer player;
    QQmlComponent component(&services.engine());
    component.setData(kBenchmarkScene, QUrl(QStringLiteral("qrc:/benchmark/LyricsColumn.qml")));
    // Declared after the store and the player, so the window is destroyed while the objects its
    // properties point to still exist.
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    window->setProperty("store", QVariant::fromValue<QObject *>(&store));
    window->setProperty("player", QVariant::fromValue<QObject *>(&player));
    if (!Benchmark::runUntil([&] { return window->isExposed(); }, 10000))
        return 1;
    // The song starts only once the window is exposed, so the wait for the display uses up no
    // lyrics. After the pause below, measuring begins about 1.5 s in, where the second line
    // starts.
    player.started.start();
    Benchmark::idle(1500);

    report("lyrics column, playing", measure(window.get(), seconds), seconds);
    window->setProperty("hidden", true);
    Benchmark::idle(500);
    report("lyrics column, render budget 0", measure(window.get(), seconds), seconds);
    // The budget is restored before the column is removed, so the last window differs from the
    // first in the column alone, not also in its budget.
    window->setProperty("hidden", false);
    window->setProperty("withLyrics", false);
    Benchmark::idle(500);
    report("same window without the column", measure(window.get(), seconds), seconds);
    return 0;
}

} // namespace lyrics_column_benchmark

ORVO_BENCHMARK(lyrics_column)

#include "lyrics_column.moc"
