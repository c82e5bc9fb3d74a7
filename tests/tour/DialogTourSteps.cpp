/*
 * Pictures two dialogs over the desktop: a delete confirmation, then the About box of Files. The
 * first step gets the host menu out of the way, turns the appearance light and gives the confirm
 * service a request built by hand. The second withdraws that request before it presents the panel,
 * and its check insists that the request is gone.
 */
#include "SurfaceTourSteps.h"

#include "TourScene.h"

#include "App/SystemServices.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Model/Windows/PanelCenter.h"

#include <QQuickWindow>
#include <QUuid>

using namespace TourScene;

QList<Tour::Step> dialogTourSteps()
{
    return {
        {
            .name = "confirm-dialog",
            // Deleting from the Trash asks first, over the whole desktop.
            .action = [](Tour &) {
                // The menu is closed through a toggle, so this runs only while it is open; on a
                // closed menu the same call would open it.
                if (hostMenuOpen(window))
                    QMetaObject::invokeMethod(window->findChild<QObject *>(QStringLiteral("hostMenu"))->parent(), "toggle");
                system().preferences().setDark(false);
                ConfirmRequest request;
                request.id = QUuid::createUuid();
                request.title = QStringLiteral("Delete “Notes.txt” immediately?");
                request.message = QStringLiteral("You can't undo this action.");
                request.confirm = QStringLiteral("Delete");
                request.icon = QStringLiteral("trash.slash");
                // An empty action, so confirming the dialog would delete nothing.
                request.action = [] {};
                services->confirm().setRequest(request);
            },
            .shows = [] {
                return services->confirm().hasRequest() && !hostMenuOpen(window)
                    && Tour::atRest(findItem(window, QStringLiteral("confirmCard")));
            },
        },
        {
            .name = "about-panel",
            // The About box of Files floats over the desktop.
            .action = [](Tour &) {
                // A null request takes the confirmation away.
                services->confirm().setRequest(std::nullopt);
                services->panels().presentAbout(AppID::files);
            },
            .shows = [] { return !services->confirm().hasRequest() && panelCard(window); },
            .crop = [] { return frameOf(panelCard(window), 48); },
        },
    };
}
