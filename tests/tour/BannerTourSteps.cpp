/*
 * Supplies the tour's single banner step: its action brings Files out of full screen, waits for
 * the window to settle and posts the notification, and its check then waits for the banner itself
 * to be at rest.
 */
#include "SurfaceTourSteps.h"

#include "TourScene.h"

#include "Model/SystemState/SystemState.h"

#include <QQuickWindow>
#include <QUuid>

using namespace TourScene;

QList<Tour::Step> bannerTourSteps()
{
    return {
        {
            .name = "banner",
            // Back from full screen, a finished download is announced over the windows.
            .action = [](Tour &) {
                // This is a toggle, so the step counts on Files being full screen when it starts.
                system().windows().tiling().toggleZoom(WindowKey::app(AppID::files));
                Tour::waitFor([] {
                    const std::optional<WindowState> files = system().windows().windowState(WindowKey::app(AppID::files));
                    return files && !files->isFullScreen && windowAtRest(window, AppID::files);
                });
                system().overlays().notify(Banner{QUuid::createUuid(), AppID::files, QStringLiteral("Download Finished"),
                                       QStringLiteral("“Quarterly Report.pdf” was saved to Downloads."),
                                       std::nullopt},
                                false);
            },
            .shows = [] {
                // Exactly one banner must be up: one left from an earlier step would make the
                // count 2 and the check fail.
                return system().overlays().bannerCount() == 1 && Tour::atRest(findItem(window, QStringLiteral("bannerBody")));
            },
            .crop = [] { return QRectF(window->width() - 440, 0, 440, 150); },
        },
    };
}
