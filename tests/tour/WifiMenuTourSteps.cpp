/*
 * Pictures the Wi-Fi menu of the bar with a password field open, first light and then dark. The
 * first step opens the menu and the field, the second changes only the appearance. The first step
 * does not set the light appearance but waits for it, so the steps before must leave the system
 * light.
 */
#include "SurfaceTourSteps.h"

#include "TourScene.h"

#include "App/SystemServices.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Wifi/WifiManager.h"

#include <QQuickItem>
#include <QQuickWindow>

using namespace TourScene;

namespace {

QQuickItem *networkRow(QQuickWindow *window, const QString &name)
{
    // The rows share one object name, so the network is told by the name property. A hidden row
    // does not count.
    return findItem(window->contentItem(), [&](const QQuickItem *item) {
        return item->objectName() == u"networkRow" && item->isVisible() && item->property("name").toString() == name;
    });
}

// The Wi-Fi menu lists the networks of the scan with a password field open under Quayside 5G.
bool wifiMenuShown(QQuickWindow *window)
{
    QQuickItem *password = findItem(window->contentItem(), [](const QQuickItem *item) {
        return item->objectName() == u"passwordRow" && item->isVisible();
    });
    // The field alone is not enough: a second network must be listed and the scan over, or rows
    // could still change under the picture.
    return barMenuOpen(window, QStringLiteral("wifi"), QStringLiteral("Wi-Fi Settings…")) && password
        && networkRow(window, QStringLiteral("Signal Box")) && !services->wifi().scanning();
}

// The list's expanded property takes the network's name as the hex of its bytes: the 11 bytes of
// "Quayside 5G" become the 22 digits 5175617973696465203547. It is set only after the wait for the
// menu and the row, so there is a row for the field to open under.
void openQuaysidePassword(QQuickWindow *window)
{
    openBarMenu(window, QStringLiteral("wifi"));
    Tour::waitFor([window] {
        return barMenuOpen(window, QStringLiteral("wifi"), QStringLiteral("Wi-Fi Settings…"))
            && networkRow(window, QStringLiteral("Quayside 5G")) != nullptr;
    });
    // The field a click on the secured row opens (the scene test clicks for real).
    if (QQuickItem *list = findItem(window, QStringLiteral("wifiNetworkList")))
        list->setProperty("expanded", QString::fromLatin1(QByteArray("Quayside 5G").toHex()));
}

} // namespace

QList<Tour::Step> wifiMenuTourSteps()
{
    return {
        {
            .name = "wifi-menu",
            .action = [](Tour &) {
                system().overlays().dismissOverlays();
                openQuaysidePassword(window);
            },
            .shows = [] { return !system().preferences().isDark() && wifiMenuShown(window); },
            .crop = [] { return barMenuFrame(window); },
        },
        {
            .name = "wifi-menu-dark",
            .action = [](Tour &) { system().preferences().setDark(true); },
            .shows = [] { return system().preferences().isDark() && wifiMenuShown(window); },
            .crop = [] { return barMenuFrame(window); },
        },
    };
}
