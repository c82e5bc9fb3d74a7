// What the small spinner costs while it turns (the weather card waiting for a forecast, the Wi-Fi
// list looking for networks), beside bare windows of the same size doing the same motion: Qt's own
// busy indicator, which the weather card showed before, the same eight spokes turned smoothly at
// the display's rate, and stepped a spoke at a time ten times a second as the system's spinner
// does. Each is measured in turn, in rounds, as the share of a core the process used. Run it under
// a display with software OpenGL to see what a machine without a graphics card pays.
// Run: xvfb-run -a bin/orvo-benchmark spinner_motion [seconds per turn]
#include "BenchmarkProgram.h"
#include "BenchmarkSupport.h"
#include "SceneWindow.h"

#include "QmlScene.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace spinner_motion_benchmark {

namespace {

constexpr int kRounds = 3;

#define SPINNER_WINDOW(body)                                                                       \
    "import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Window\nimport OrvoOS\n"            \
    "Window { width: 320; height: 120; visible: true; color: '#eeeeee'\n" body "\n}"

#define SPOKES                                                                                     \
    "Repeater { model: 8; Rectangle { required property int index; x: 9; y: 0; width: 2;"       \
    " height: 6; radius: 1; antialiasing: true; color: 'black'; opacity: 0.25 + 0.75 * index / 7;" \
    " transform: Rotation { origin.x: 1; origin.y: 10; angle: index * 45 } } }"

struct Scene
{
    const char *name;
    const char *qml;
};

const Scene kScenes[] = {
    {"bare: Qt's busy indicator", SPINNER_WINDOW("BusyIndicator { anchors.centerIn: parent; width: 20; height: 20 }")},
    {"bare: spokes turned smoothly", SPINNER_WINDOW("Item { anchors.centerIn: parent; width: 20; height: 20\n" SPOKES
        "\nRotationAnimator on rotation { from: 0; to: 360; duration: 800; loops: Animation.Infinite } }")},
    {"bare: spokes stepped 10 a second", SPINNER_WINDOW("Item { id: wheel; anchors.centerIn: parent; width: 20;"
        " height: 20; property int step: 0; rotation: step * 45\n" SPOKES
        "\nTimer { interval: 100; repeat: true; running: true; onTriggered: wheel.step = (wheel.step + 1) % 8 } }")},
    {"ProgressSpinner", SPINNER_WINDOW("ProgressSpinner { anchors.centerIn: parent; width: 20; height: 20 }")},
};

#undef SPOKES
#undef SPINNER_WINDOW

// The share of a core the process used while the scene showed for seconds.
double coresWhileShown(const Scene &scene, int seconds)
{
    QmlScene shown(scene.qml);
    if (!shown.ready()) {
        std::fprintf(stderr, "%s did not show\n", scene.name);
        return -1;
    }
    Benchmark::idle(1000);
    const double cpuBefore = Benchmark::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    QElapsedTimer timer;
    timer.start();
    Benchmark::idle(seconds * 1000);
    return (Benchmark::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore) / (timer.nsecsElapsed() / 1e9);
}

} // namespace

int run(int argc, char **argv)
{
    Benchmark::drawOnTheDisplay();
    QTemporaryDir home;
    Benchmark::usePrivateHome(home.path());
    QGuiApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QByteArray loadBefore = Benchmark::loadAverage();
    std::vector<std::vector<double>> cores(std::size(kScenes));
    for (int round = 0; round < kRounds; ++round) {
        for (size_t i = 0; i < std::size(kScenes); ++i)
            cores[i].push_back(coresWhileShown(kScenes[i], seconds));
    }
    std::printf("%d s per turn, %d rounds (medians), load %s before, %s after\n", seconds, kRounds,
        loadBefore.constData(), Benchmark::loadAverage().constData());
    for (size_t i = 0; i < std::size(kScenes); ++i)
        std::printf("%-34s %6.3f cores\n", kScenes[i].name, Benchmark::median(cores[i]));
    return 0;
}

} // namespace spinner_motion_benchmark

ORVO_BENCHMARK(spinner_motion)
