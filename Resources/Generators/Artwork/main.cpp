// Draws the bundle's pictures: orvo-artwork <bundle folder>. Each picture is drawn on its own worker.
#include "DesertScene.h"
#include "IconArt.h"

#include <QDir>
#include <QGuiApplication>
#include <QtConcurrent/QtConcurrentMap>

#include <atomic>
#include <cstdio>
#include <functional>
#include <vector>

// Queues the pictures as jobs, runs them in parallel and reports through the exit code: 2 for
// wrong arguments, 1 when a folder or picture could not be written, 0 otherwise.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: orvo-artwork <bundle folder>\n");
        return 2;
    }
    const QDir bundle(args.at(1));
    if (!bundle.mkpath(QStringLiteral("Images")) || !bundle.mkpath(QStringLiteral("Wallpapers"))) {
        std::fprintf(stderr, "orvo-artwork: cannot create folders in %s\n", qPrintable(bundle.path()));
        return 1;
    }

    constexpr int iconSize = 512;
    // Workers call save at the same time, so the count is atomic. A failed picture is reported and
    // counted while the others carry on.
    std::atomic<int> failures = 0;
    auto save = [&](const QImage &image, const QString &relative, const char *format, int quality) {
        if (!image.save(bundle.filePath(relative), format, quality)) {
            std::fprintf(stderr, "orvo-artwork: cannot write %s\n", qPrintable(relative));
            ++failures;
        }
    };

    std::vector<std::function<void()>> jobs;
    for (const char *name : {"spotlight", "files", "settings", "music", "explorer", "appstore", "textedit"}) {
        // The name is captured by value because the loop variable is gone by the time the job
        // runs. The captured references stay valid, since blockingMap returns before main's locals
        // end.
        jobs.emplace_back([&, name] {
            save(drawAppIcon(QLatin1String(name), iconSize), QStringLiteral("Images/icon-%1.png").arg(QLatin1String(name)), "PNG", -1);
        });
    }
    for (bool full : {false, true}) {
        jobs.emplace_back([&, full] {
            save(drawTrash(full, iconSize), full ? QStringLiteral("Images/trash-full.png") : QStringLiteral("Images/trash-empty.png"), "PNG", -1);
        });
    }
    const auto &moments = desertMoments();
    for (size_t i = 0; i < moments.size(); ++i) {
        jobs.emplace_back([&, i] {
            // Numbers count from 1 and are padded to two digits: i = 0 writes wallpaper-01.jpg.
            save(renderDesert(moments[i], 2560, 1600),
                 QStringLiteral("Wallpapers/wallpaper-%1.jpg").arg(int(i + 1), 2, 10, QLatin1Char('0')), "JPG", 90);
        });
    }
    QtConcurrent::blockingMap(jobs, [](const std::function<void()> &job) { job(); });
    return failures == 0 ? 0 : 1;
}
