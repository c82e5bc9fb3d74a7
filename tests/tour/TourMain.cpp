#include "ExplorerTourSteps.h"
#include "KitGallery.h"
#include "TourClock.h"
#include "TourSteps.h"

#include "App/Startup.h"
#include "App/SystemServices.h"
#include "CChromium/ChromiumRuntime.h"
#include "NetworkReachabilityFake.h"
#include "TestMain.h"
#include "WifiBackendFake.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScopeGuard>

#include <cstdio>

namespace {

// A small home folder of the kind a user has, made afresh for every tour.
void makeHomeFixture()
{
    QDir home = QDir::home();
    for (const char *folder : {"Documents", "Downloads", "Music", "Pictures", "Projects"})
        home.mkpath(QLatin1String(folder));
    const QList<QPair<QString, QByteArray>> files = {
        {QStringLiteral("Documents/Notes.txt"), "Things to do\n"},
        {QStringLiteral("Documents/Budget.csv"), "month,amount\nJune,120\n"},
        {QStringLiteral("Projects/README.md"), "# Projects\n"},
        {QStringLiteral("todo.txt"), "buy milk\n"},
    };
    for (const auto &[path, contents] : files) {
        QFile file(home.filePath(path));
        if (file.open(QIODevice::WriteOnly))
            file.write(contents);
    }
}

} // namespace

int main(int argc, char **argv)
{
    OrvoTest::reportCrashes();
    OrvoTest::isolateHome();
    // Animations follow the wall clock even when a software renderer draws slower than the display.
    qputenv("QSG_USE_SIMPLE_ANIMATION_DRIVER", "1");
    // The engine of the build, prepared before the application object as the program does.
    ChromiumRuntime::stripEngineArguments(argc, argv);
    ChromiumRuntime runtime({QString(), QStringLiteral(ORVO_ENGINE_FRAMEWORKS), QByteArray()});
    QGuiApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    OrvoTest::prepareApplication();
    // After the system's pages, before the application object.
    const auto releaseEngine = qScopeGuard([&runtime] { runtime.release(); });
    {
        // Qt 6.4's engine module warns about three of its own types when its first import
        // registers them; that import happens here, before the guard counts warnings.
        QQmlEngine engine;
        QQmlComponent module(&engine);
        module.setData("import QtQml\nimport QtWebEngine\nQtObject {}", QUrl());
    }
    OrvoTest::installMessageGuard();
    if (argc < 2) {
        std::fprintf(stderr, "usage: orvo-tour <output folder>\n");
        return 2;
    }
    QDir output(QString::fromLocal8Bit(argv[1]));
    output.mkpath(QStringLiteral("."));
    for (const QString &old : output.entryList({QStringLiteral("*.png")}, QDir::Files))
        output.remove(old);
    makeHomeFixture();

    // Never the host's NetworkManager: a Wi-Fi host of the tour's own, with networks in range.
    WifiBackendFake wifi;
    makeTourWifi(wifi);
    SystemServices::Host host = tourHost();
    host.wifi = &wifi;
    TourClock clock;
    host.clock = &clock;
    // Online, until the Explorer steps picture the offline page.
    NetworkReachabilityFake network;
    network.set(NetworkReachability::Reachability::Online);
    host.network = &network;
    SystemServices services(host);
    QQmlApplicationEngine engine;
    if (!startSystem(services, engine, &runtime))
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window || !Tour::waitFor([window] { return window->isExposed(); }))
        return 1;

    Tour tour(window, output);
    const QList<Tour::Step> steps = tourSteps(services) + explorerTourSteps(services, network, clock);
    const int written = tour.run(steps);
    // The kit gallery follows the steps, numbered on from them.
    KitGallery gallery(engine, QDir(QStringLiteral(ORVO_GALLERY_DIR)));
    const int groups = int(gallery.groupFiles().size());
    const int galleryWritten = gallery.run(tour, int(steps.size()) + 1);
    bool engineDown = false;
    runtime.shutdown([&engineDown] { engineDown = true; });
    const bool engineEnded = Tour::waitFor([&engineDown] { return engineDown; }, 20000);
    if (!engineEnded)
        std::fprintf(stderr, "tour: the engine did not end\n");
    const int warnings = OrvoTest::strayWarningCount();
    std::printf("tour: %d of %d pictures, %d of %d gallery groups, %d warnings\n", written, int(steps.size()),
                galleryWritten, groups, warnings);
    return written == steps.size() && galleryWritten == groups && warnings == 0 && engineEnded ? 0 : 1;
}
