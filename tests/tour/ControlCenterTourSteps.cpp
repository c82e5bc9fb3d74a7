/*
 * Two steps picture the open Control Center, first dark, then light. The first toggles it open and
 * expects the dark appearance to be on already. The second only switches the appearance, so it
 * needs the Control Center left open by the first.
 */
#include "SurfaceTourSteps.h"

#include "TourScene.h"

#include "Model/FilePanel/FolderPickerPanel.h"
#include "Model/SystemState/SystemState.h"

#include <QQuickItem>
#include <QQuickWindow>

using namespace TourScene;

namespace {

// Control Center is open with every row in place.
bool controlCenterShown(QQuickWindow *window)
{
    // A panel that isn't found gives false, and the status line stands for the rows: it has to be
    // at rest besides the panel's own appeared flag.
    QQuickItem *panel = findItem(window, QStringLiteral("controlCenter"));
    return system().overlays().controlCenterOpen() && panel && panel->property("appeared").toBool()
        && Tour::atRest(findItem(panel, [](const QQuickItem *item) { return item->objectName() == u"statusLine"; }));
}

} // namespace

QList<Tour::Step> controlCenterTourSteps()
{
    return {
        {
            .name = "control-center-dark",
            .action = [](Tour &) { system().overlays().toggleControlCenter(); },
            .shows = [] { return system().preferences().isDark() && controlCenterShown(window); },
            .crop = [] { return frameOf(findItem(window, QStringLiteral("controlCenter")), 24); },
        },
        {
            .name = "control-center",
            .action = [](Tour &) { system().preferences().setDark(false); },
            .shows = [] { return !system().preferences().isDark() && controlCenterShown(window); },
            .crop = [] { return frameOf(findItem(window, QStringLiteral("controlCenter")), 24); },
        },
    };
}
