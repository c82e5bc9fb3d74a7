/*
 * Drives one picker window through an open panel and a save panel, each in light and dark. In each
 * step the action changes the live models, shows tests whether the window displays the outcome,
 * and crop gives the rectangle around the picker. The steps must run in list order: the dark open
 * step only switches the appearance and expects the row selected before it, and the light save
 * step expects the name typed before it.
 */
#include "SurfaceTourSteps.h"

#include "TourScene.h"

#include "App/SystemServices.h"
#include "Model/FilePanel/FilePanel.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/FilePanel/FolderPickerPanel.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/AppPaths.h"

#include <QQuickWindow>

using namespace TourScene;

namespace {

// The file panel's window; requests made from the desktop belong to Files.
const WindowKey kPicker = WindowKey::filePicker(AppID::files);

// The pending panel lists its folder in a window that has finished appearing.
bool pickerShown(QQuickWindow *window)
{
    // The panel is null while no request is pending, so that is tested first. An empty folder
    // never counts as shown, because at least one row is required.
    FolderPickerPanel *panel = pickerPanel();
    return panel && !panel->loading() && panel->rows()->rowCount() > 0 && windowAtRest(window, kPicker);
}

// The picker window with room for its shadow.
QRectF pickerFrame()
{
    // Without a picker window there is no state, and the result is an empty rectangle.
    const std::optional<WindowState> state = system().windows().windowState(kPicker);
    if (!state)
        return {};
    // A frame at (100, 100) of 600 by 400 gives a crop at (64, 102.5) of 672 by 472.
    return state->frame.translated(0, 32.5).adjusted(-36, -30, 36, 42);
}

} // namespace

QList<Tour::Step> filePanelTourSteps()
{
    return {
        {
            .name = "file-panel-open",
            // A document is chosen from the private disk's Documents; one row is selected.
            .action = [](Tour &) {
                services->menus().close();
                system().preferences().setDark(false);
                // The documents are made before the panel asks for their folder, since the click
                // below needs Notes.txt among the rows.
                makeDocuments();
                FilePanel::chooseFile(services->folderPicker(), QStringLiteral("Choose a Document"),
                    AppPaths::documents(), {}, QStringLiteral("Open"), false, QStringLiteral("tour"), {});
                // The row lookup needs a finished listing.
                Tour::waitFor([] { return pickerPanel() && !pickerPanel()->loading(); });
                FolderPickerPanel *panel = pickerPanel();
                // The row is looked up by its file, so the step doesn't depend on how the folder
                // is sorted.
                panel->click(panel->rows()->indexOf(inDocuments(QStringLiteral("Notes.txt"))));
            },
            .shows = [] {
                return !system().preferences().isDark() && pickerShown(window)
                    && pickerPanel()->selected() == inDocuments(QStringLiteral("Notes.txt"));
            },
            .crop = [] { return pickerFrame(); },
        },
        {
            .name = "file-panel-open-dark",
            .action = [](Tour &) { system().preferences().setDark(true); },
            .shows = [] {
                return system().preferences().isDark() && pickerShown(window)
                    && pickerPanel()->selected() == inDocuments(QStringLiteral("Notes.txt"));
            },
            .crop = [] { return pickerFrame(); },
        },
        {
            .name = "file-panel-save-dark",
            // The open panel is cancelled and a save panel asks for a name, one already typed.
            .action = [](Tour &) {
                // Cancelling comes first: the open panel is already loaded and could otherwise
                // satisfy the wait below.
                services->folderPicker().cancel();
                FilePanel::save(services->folderPicker(), QStringLiteral("Save Document"),
                    QStringLiteral("Untitled.txt"), AppPaths::documents(), QStringLiteral("Save"), false,
                    QStringLiteral("tour"), {});
                Tour::waitFor([] { return pickerPanel() && !pickerPanel()->loading(); });
                // This replaces the suggested Untitled.txt, so the check on the name can't pass on
                // the panel's starting value.
                pickerPanel()->setSaveName(QStringLiteral("Meeting Notes.txt"));
            },
            .shows = [] {
                return system().preferences().isDark() && pickerShown(window) && pickerPanel()->modeRaw() == u"save"
                    && pickerPanel()->saveName() == u"Meeting Notes.txt";
            },
            .crop = [] { return pickerFrame(); },
        },
        {
            .name = "file-panel-save",
            .action = [](Tour &) { system().preferences().setDark(false); },
            .shows = [] {
                return !system().preferences().isDark() && pickerShown(window) && pickerPanel()->modeRaw() == u"save"
                    && pickerPanel()->saveName() == u"Meeting Notes.txt";
            },
            .crop = [] { return pickerFrame(); },
        },
    };
}
