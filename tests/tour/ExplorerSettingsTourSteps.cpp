/*
 * Pictures the General and Privacy panes of the browser's settings window, each dark and light.
 * One helper opens the window and sets its pane property; another checks the window, the pane and
 * one control of that pane. The order is general dark, privacy dark, privacy light, general light,
 * so each step after the first changes either the pane or the appearance and takes the rest from
 * the step before.
 */
#include "SurfaceTourSteps.h"

#include "TourScene.h"

#include "Model/SystemState/SystemState.h"
#include "Views/MenuBar/MenuBarModel.h"

#include <QQuickItem>
#include <QQuickWindow>

using namespace TourScene;

namespace {

// The browser's settings window, grown in, on the pane given, with that pane's form drawn.
bool explorerSettingsShow(QQuickWindow *window, const QString &pane, const char *control)
{
    QQuickItem *settings = findItem(window, QStringLiteral("explorerSettingsWindow"));
    // The named control stands for the pane's whole form. The pane property alone isn't enough, as
    // it can hold the new name before the form is drawn.
    QQuickItem *shown = findItem(window, QLatin1String(control));
    return windowAtRest(window, WindowKey::explorerSettings()) && settings
        && settings->property("pane").toString() == pane && shown && Tour::atRest(shown);
}

void showExplorerSettings(QQuickWindow *window, const QString &pane)
{
    // Called for each change of pane, so also while the window is already open.
    system().windows().openExplorerSettings();
    Tour::waitFor([window] { return findItem(window, QStringLiteral("explorerSettingsWindow")); });
    // Looked up again after the wait; without the window no pane is set, and the readiness check
    // stays false.
    if (QQuickItem *settings = findItem(window, QStringLiteral("explorerSettingsWindow")))
        settings->setProperty("pane", pane);
}

} // namespace

QList<Tour::Step> explorerSettingsTourSteps()
{
    return {
        {
            .name = "explorer-settings-general-dark",
            .action = [](Tour &) {
                // An open menu or overlay could lie over the window in the picture, so both are
                // closed before it opens.
                if (MenuBarModel *bar = menuBar(window))
                    bar->close();
                system().overlays().dismissOverlays();
                system().preferences().setDark(true);
                showExplorerSettings(window, QStringLiteral("general"));
            },
            .shows = [] {
                return system().preferences().isDark()
                    && explorerSettingsShow(window, QStringLiteral("general"), "downloadFolderButton");
            },
            .crop = [] { return windowFrame(window, WindowKey::explorerSettings()); },
        },
        {
            .name = "explorer-settings-privacy-dark",
            .action = [](Tour &) { showExplorerSettings(window, QStringLiteral("privacy")); },
            .shows = [] {
                return system().preferences().isDark()
                    && explorerSettingsShow(window, QStringLiteral("privacy"), "clearWebsiteDataButton");
            },
            .crop = [] { return windowFrame(window, WindowKey::explorerSettings()); },
        },
        {
            .name = "explorer-settings-privacy",
            .action = [](Tour &) { system().preferences().setDark(false); },
            .shows = [] {
                // The action changes the appearance alone; the window is still on the Privacy pane
                // chosen by the step before.
                return !system().preferences().isDark()
                    && explorerSettingsShow(window, QStringLiteral("privacy"), "clearWebsiteDataButton");
            },
            .crop = [] { return windowFrame(window, WindowKey::explorerSettings()); },
        },
        {
            .name = "explorer-settings-general",
            .action = [](Tour &) { showExplorerSettings(window, QStringLiteral("general")); },
            .shows = [] {
                return !system().preferences().isDark()
                    && explorerSettingsShow(window, QStringLiteral("general"), "downloadFolderButton");
            },
            .crop = [] { return windowFrame(window, WindowKey::explorerSettings()); },
        },
    };
}
