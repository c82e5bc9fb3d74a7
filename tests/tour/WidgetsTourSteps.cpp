/*
 * Pictures the widgets panel over the desktop, first dark and then light. The first step opens the
 * panel and the second only switches the appearance, so it needs the panel still open. Each shows
 * test checks the appearance as well, because the panel is already at rest from the picture
 * before.
 */
#include "SurfaceTourSteps.h"

#include "TourScene.h"

#include "App/SystemServices.h"
#include "Model/Desktop/DesktopFolder.h"
#include "Model/FilePanel/FolderPickerPanel.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Weather/WeatherModel.h"

#include <QQuickItem>
#include <QQuickWindow>

using namespace TourScene;

namespace {

QQuickItem *widgetsPanel(QQuickWindow *window)
{
    return findItem(window, QStringLiteral("widgetsPanel"));
}

// The panel open and at rest with its rows entered and the forecast shown.
bool widgetsShown(QQuickWindow *window)
{
    QQuickItem *panel = widgetsPanel(window);
    QQuickItem *forecast = findItem(window, QStringLiteral("weatherForecast"));
    // An item at rest does not prove that the forecast has its data, so the weather model must be
    // ready too, and the panel's appeared property must be set.
    return panel && forecast && Tour::atRest(forecast) && Tour::atRest(findItem(window, QStringLiteral("clockWidget")))
        && Tour::atRest(findItem(window, QStringLiteral("monthWidget"))) && panel->property("appeared").toBool()
        && services->weather().state() == WeatherModel::State::ready;
}

QRectF widgetsFrame(QQuickWindow *window)
{
    // The margin goes on every side: a panel 300 wide gives a picture 336 wide.
    return frameOf(widgetsPanel(window), 18);
}

} // namespace

QList<Tour::Step> widgetsTourSteps()
{
    return {
        {
            .name = "widgets-dark",
            // The widgets panel over the desktop, the weather served from the loopback address.
            .action = [](Tour &) {
                // An icon still selected from earlier steps would show its highlight beside the
                // panel.
                services->desktop().setSelection({});
                system().preferences().setDark(true);
                system().overlays().setWidgetsOpen(true);
            },
            .shows = [] { return system().preferences().isDark() && widgetsShown(window); },
            .crop = [] { return widgetsFrame(window); },
        },
        {
            .name = "widgets",
            .action = [](Tour &) { system().preferences().setDark(false); },
            .shows = [] { return !system().preferences().isDark() && widgetsShown(window); },
            .crop = [] { return widgetsFrame(window); },
        },
    };
}
