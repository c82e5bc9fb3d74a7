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

QQuickItem *findItem(QQuickWindow *window, const QString &objectName)
{
    return window->contentItem()->findChild<QQuickItem *>(objectName);
}

// The boot screen's sequence while it is shown.
QObject *bootSequence(QQuickWindow *window)
{
    for (QObject *object : window->contentItem()->findChildren<QObject *>()) {
        if (qstrcmp(object->metaObject()->className(), "BootSequence") == 0)
            return object;
    }
    return nullptr;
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
            .ready = [] { return Clock::shared().uptimeMs() > 3300; },
            .settleMs = 0,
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
        },
        {
            .name = "dock",
            .action = [](Tour &) { system().setDark(false); },
            .crop = [] { return frameOf(findItem(window, QStringLiteral("dock")), 24); },
        },
        {
            .name = "menu-bar",
            .crop = [] { return QRectF(0, 0, window->width(), 48); },
        },
    };
}
