#include "SurfaceTourSteps.h"

#include "TourScene.h"

#include "Model/SystemState/SystemState.h"

#include <QQuickItem>
#include <QQuickWindow>

using namespace TourScene;

namespace {

// The host menu's row that opens the named submenu.
QQuickItem *hostMenuRow(QObject *menu, const QString &title)
{
    for (int i = 0; i < menu->property("count").toInt(); ++i) {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, i));
        if (item && item->property("text").toString() == title)
            return item;
    }
    return nullptr;
}

} // namespace

QList<Tour::Step> hostMenuTourSteps()
{
    return {
        {
            .name = "host-menu",
            // F10 opens the host menu; the system's submenu is opened as a click would.
            .action = [](Tour &) {
                QObject *menu = window->findChild<QObject *>(QStringLiteral("hostMenu"));
                if (!menu)
                    return;
                QMetaObject::invokeMethod(menu->parent(), "toggle");
                Tour::waitFor([menu] { return menu->property("opened").toBool(); });
                if (QQuickItem *row = hostMenuRow(menu, QStringLiteral("OrvoOS")))
                    click(window, row);
            },
            .shows = [] { return hostMenuOpen(window); },
            .crop = [] { return QRectF(0, 0, 560, 420); },
        },
        {
            .name = "host-menu-dark",
            // The host menu follows the system's appearance while it is open.
            .action = [](Tour &) { system().preferences().setDark(true); },
            .shows = [] { return hostMenuOpen(window) && system().preferences().isDark(); },
            .crop = [] { return QRectF(0, 0, 560, 420); },
        },
    };
}
