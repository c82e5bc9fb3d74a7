#include "KitGallery.h"
#include "TourClock.h"
#include "LoopbackHost.h"
#include "SurfaceTourSteps.h"
#include "TourSteps.h"

#include "App/Startup.h"
#include "App/SystemServices.h"
#include "CChromium/ChromiumRuntime.h"
#include "Platform/Audio/NullAudioOutput.h"
#include "Platform/UserDefaults.h"
#include "NetworkReachabilityFake.h"
#include "TestMain.h"
#include "WifiBackendFake.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStyleHints>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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

// The language the user chose before this start, with the region that goes with it, as the
// Language and Region pane stores them.
void startInLanguage(const SystemServices::Host &host, Clock &clock, const QString &code)
{
    static const QHash<QString, QString> regions{
        {QStringLiteral("de"), QStringLiteral("DE")},
        {QStringLiteral("ja"), QStringLiteral("JP")},
        {QStringLiteral("ru"), QStringLiteral("RU")},
    };
    if (code.isEmpty())
        return;
    UserDefaults defaults(host.defaultsPath.isEmpty() ? UserDefaults::standardPath() : host.defaultsPath, clock);
    defaults.set(QStringLiteral("AppleLanguages"), QStringList{code});
    const QJsonObject regional{{QStringLiteral("languages"), QJsonArray{code}},
                               {QStringLiteral("region"), regions.value(code, QStringLiteral("US"))}};
    defaults.set(QStringLiteral("regional"), QJsonDocument(regional).toJson(QJsonDocument::Compact));
    defaults.flush();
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
    // A steady insertion point, so that a focused text looks the same whenever it is pictured.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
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
    // A part runs alone, on a system of its own, and writes only its own pictures.
    QString part;
    const bool listParts = argc == 2 && qstrcmp(argv[1], "--list-parts") == 0;
    if (argc == 4 && qstrcmp(argv[2], "--part") == 0)
        part = QString::fromLocal8Bit(argv[3]);
    else if (argc != 2) {
        std::fprintf(stderr, "usage: orvo-tour <output folder> [--part <name>] | --list-parts\n");
        return 2;
    }
    QDir output(QString::fromLocal8Bit(argv[1]));
    if (!listParts) {
        output.mkpath(QStringLiteral("."));
        makeHomeFixture();
    }

    // Never the host's NetworkManager: a Wi-Fi host of the tour's own, with networks in range.
    WifiBackendFake wifi;
    makeSampleWifi(wifi);
    SystemServices::Host host = loopbackHost();
    host.wifi = &wifi;
    TourClock clock;
    host.clock = &clock;
    // Songs play without a sound device, as on a build machine.
    host.audio = [&clock] { return std::make_unique<NullAudioOutput>(clock); };
    // Online, until the Explorer steps picture the offline page.
    NetworkReachabilityFake network;
    network.set(NetworkReachability::Reachability::Online);
    host.network = &network;
    startInLanguage(host, clock, tourPartLanguage(part));
    presetTourMusicLookups(host.defaultsPath.isEmpty() ? UserDefaults::standardPath() : host.defaultsPath, clock);
    SystemServices services(host);
    const QString galleryPart = QStringLiteral("gallery");
    // The names, one a line, for the build to hold against the parts it runs.
    if (listParts) {
        for (const TourPart &each : tourParts(services, nullptr, network, clock))
            std::printf("%s\n", qPrintable(each.name));
        std::printf("%s\n", qPrintable(galleryPart));
        return 0;
    }
    QQmlApplicationEngine engine;
    if (!startSystem(services, engine, &runtime))
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window || !Tour::waitFor([window] { return window->isExposed(); }))
        return 1;

    Tour tour(window, output);
    const QList<TourPart> parts = tourParts(services, window, network, clock);
    KitGallery gallery(engine, QDir(QStringLiteral(ORVO_GALLERY_DIR)));
    const int groups = int(gallery.groupFiles().size());
    // Pictures are numbered through the whole tour, whichever part takes them; the gallery's
    // follow the steps.
    QList<Tour::Step> steps;
    int firstNumber = 1;
    int nextNumber = 1;
    bool fromDesktop = part == galleryPart;
    QStringList names;
    for (const TourPart &each : parts) {
        if (part.isEmpty() || each.name == part) {
            if (!part.isEmpty()) {
                firstNumber = nextNumber;
                fromDesktop = each.fromDesktop;
            }
            steps += each.steps;
        }
        nextNumber += int(each.steps.size());
        names << each.name;
    }
    names << galleryPart;
    if (!part.isEmpty() && !names.contains(part)) {
        std::fprintf(stderr, "tour: no part %s; the parts are %s\n", qPrintable(part), qPrintable(names.join(u' ')));
        return 2;
    }
    const bool withGallery = part.isEmpty() || part == galleryPart;
    const int galleryFirst = nextNumber;

    // The pictures this run takes replace their earlier ones; a whole tour starts an empty folder.
    QStringList old;
    if (part.isEmpty()) {
        old = output.entryList({QStringLiteral("*.png")}, QDir::Files);
    } else {
        const int from = part == galleryPart ? galleryFirst : firstNumber;
        const int count = part == galleryPart ? groups : int(steps.size());
        for (int number = from; number < from + count; ++number)
            old += output.entryList({QStringLiteral("%1-*.png").arg(number, 2, 10, QLatin1Char('0'))}, QDir::Files);
    }
    for (const QString &file : std::as_const(old))
        output.remove(file);

    const bool started = !fromDesktop || startOnDesktop();
    if (!started)
        std::fprintf(stderr, "tour: the desktop never showed\n");
    const int written = started ? tour.run(steps, firstNumber) : 0;
    const int galleryWritten = started && withGallery ? gallery.run(tour, galleryFirst) : 0;
    bool engineDown = false;
    runtime.shutdown([&engineDown] { engineDown = true; });
    const bool engineEnded = Tour::waitFor([&engineDown] { return engineDown; });
    if (!engineEnded)
        std::fprintf(stderr, "tour: the engine did not end\n");
    releaseFocusBeforeTeardown();
    const int warnings = OrvoTest::strayWarningCount();
    const int groupsTaken = withGallery ? groups : 0;
    std::printf("tour: %d of %d pictures, %d of %d gallery groups, %d warnings\n", written, int(steps.size()),
                galleryWritten, groupsTaken, warnings);
    return written == steps.size() && galleryWritten == groupsTaken && warnings == 0 && engineEnded ? 0 : 1;
}
