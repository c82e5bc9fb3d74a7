#include "SurfaceTourSteps.h"

#include "TourScene.h"

#include "Model/SystemState/SystemState.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

using namespace TourScene;

namespace {

// The boot screen mid-sequence: the wordmark most of the way in and the bar, shown, filling.
bool bootMidway(QQuickWindow *window)
{
    QQuickItem *screen = findItem(window, QStringLiteral("bootScreen"));
    if (!screen || !Tour::atRest(screen))
        return false;
    QQuickItem *mark = findItem(screen, [](const QQuickItem *item) { return item->property("shown").isValid(); });
    QQuickItem *bar = findItem(screen, [](const QQuickItem *item) { return item->property("fill").isValid(); });
    if (!mark || !bar)
        return false;
    const double fill = bar->property("fill").toDouble();
    return mark->opacity() > 0.5 && bar->parentItem()->opacity() > 0.5 && fill > 0.05 && fill < 0.95;
}

} // namespace

QList<Tour::Step> bootTourSteps()
{
    return {
        {
            .name = "boot-screen",
            // The first frames of a fresh scene can hold up the sequence's timers and its
            // animations unevenly, so the sequence starts over once the screen is drawing, and
            // again when the moment was missed.
            .action = [](Tour &) {
                for (int attempt = 0; attempt < 3 && !bootMidway(window); ++attempt) {
                    QQuickItem *screen = findItem(window, QStringLiteral("bootScreen"));
                    QObject *sequence = screen ? screen->findChild<QObject *>(QStringLiteral("bootSequence")) : nullptr;
                    if (!sequence)
                        return;
                    QMetaObject::invokeMethod(sequence, "run");
                    // A slow scene can finish booting, and remove the screen, while this waits.
                    const QPointer<QObject> running(sequence);
                    Tour::waitFor([running] {
                        return !running || bootMidway(window) || running->property("flash").toBool();
                    });
                }
            },
            .shows = [] { return bootMidway(window); },
            // The picture is of motion.
            .settles = false,
        },
        {
            .name = "desktop-light",
            // Booting is sped through the way the boot screen ends it.
            .action = [](Tour &) {
                system().setPrewarmingSystemUI(false);
                system().finishBoot();
                system().preferences().setDark(false);
            },
            .shows = [] { return desktopShown(window) && !system().preferences().isDark(); },
        },
        {
            .name = "desktop-dark",
            // The wallpaper cross-fades when the appearance changes.
            .action = [](Tour &) { system().preferences().setDark(true); },
            .shows = [] { return desktopShown(window) && system().preferences().isDark(); },
        },
    };
}
