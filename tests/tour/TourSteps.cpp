#include "TourSteps.h"

#include "Model/SystemState/SystemState.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {

SystemState &system()
{
    return *SystemState::current();
}

bool onDesktop()
{
    return system().phase() == SystemState::Phase::desktop;
}

// Loaders do not parent their items as objects, so the search walks the visual tree.
QQuickItem *findItem(QQuickItem *root, const QString &objectName)
{
    if (root->objectName() == objectName)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}

QQuickItem *findItem(QQuickWindow *window, const QString &objectName)
{
    return findItem(window->contentItem(), objectName);
}

// The boot screen's sequence while it is shown.
QObject *bootSequence(QQuickWindow *window)
{
    QQuickItem *screen = findItem(window, QStringLiteral("bootScreen"));
    return screen ? screen->findChild<QObject *>(QStringLiteral("bootSequence")) : nullptr;
}

// The item's frame in the window, grown by margin on every side.
QRectF frameOf(QQuickItem *item, double margin)
{
    if (!item)
        return {};
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).adjusted(-margin, -margin, margin, margin);
}

} // namespace

QList<Tour::Step> tourSteps()
{
    static QQuickWindow *window = nullptr;
    const auto remember = [](Tour &tour) { window = tour.window(); };

    return {
        {
            .name = "boot-screen",
            .action = remember,
            // Mid-sequence: the wordmark is in and the bar is filling.
            .ready = [] {
                QObject *sequence = bootSequence(window);
                return sequence && sequence->property("showProgress").toBool();
            },
            .settleMs = 600,
        },
        {
            .name = "desktop-light",
            // Booting is sped through the way the boot screen ends it.
            .action = [](Tour &) {
                system().setPrewarmingSystemUI(false);
                system().finishBoot();
                system().setDark(false);
            },
            .ready = onDesktop,
        },
        {
            .name = "desktop-dark",
            .action = [](Tour &) { system().setDark(true); },
            // The wallpaper cross-fades for 1.6 s when the appearance changes.
            .settleMs = 2000,
        },
        {
            .name = "dock",
            .action = [](Tour &) { system().setDark(false); },
            .settleMs = 2000,
            .crop = [] { return frameOf(findItem(window, QStringLiteral("dock")), 24); },
        },
        {
            .name = "menu-bar",
            .crop = [] { return QRectF(0, 0, window->width(), 48); },
        },
    };
}
