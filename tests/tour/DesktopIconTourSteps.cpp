/*
 * Puts a folder and three documents on the desktop and pictures their icons, light and then dark.
 * The first step writes the items, waits for the desktop model to count them and selects one. The
 * second only switches the appearance, so it depends on the items and the selection left by the
 * first. The first step doesn't set the light appearance itself, so that must be on when it
 * starts.
 */
#include "SurfaceTourSteps.h"

#include "TourScene.h"

#include "App/SystemServices.h"
#include "Model/Desktop/DesktopFolder.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QQuickWindow>
#include <QSet>

using namespace TourScene;

namespace {

// The selection and the check that reads it back both build their URL here, so the two compare
// equal.
QUrl onDesktop(const QString &name)
{
    return QUrl::fromLocalFile(AppPaths::desktop().toLocalFile() + QLatin1Char('/') + name);
}

// A few things kept on the desktop: documents and a folder.
void makeDesktopItems()
{
    QDir desktop(AppPaths::desktop().toLocalFile());
    // mkpath also creates the desktop folder itself when it is missing, so the files below have a
    // place to go.
    desktop.mkpath(QStringLiteral("Projects"));
    for (const char *name : {"Notes.txt", "Budget 2026.csv", "Holiday Plans.md"}) {
        QFile file(desktop.filePath(QLatin1String(name)));
        // WriteOnly truncates, so a repeated run leaves the same five bytes instead of adding to
        // them.
        if (file.open(QIODevice::WriteOnly))
            file.write("notes");
    }
}

// The desktop with its four icons, no window over them, Notes selected.
bool desktopIconsShown(QQuickWindow *window)
{
    const DesktopFolder &desktop = services->desktop();
    // Four is the Projects folder and the three documents; one item more or less keeps this false.
    return desktopShown(window) && !desktop.isListing() && desktop.items().size() == 4
        && desktop.selection() == QSet<QUrl>{onDesktop(QStringLiteral("Notes.txt"))} && !pickerPanel()
        && windowFolded(window, AppID::files) && windowFolded(window, AppID::settings)
        && Tour::atRest(findItem(window, QStringLiteral("desktopIcons")));
}

QRectF desktopIconsFrame(QQuickWindow *window)
{
    // The top right corner: in a window 1440 wide the frame runs from x 1140 to the right edge.
    return QRectF(window->width() - 300, 0, 300, 420);
}

} // namespace

QList<Tour::Step> desktopIconTourSteps()
{
    return {
        {
            .name = "desktop-icons",
            // Files kept on the desktop fill its right edge; one of them is selected.
            .action = [](Tour &) {
                services->folderPicker().cancel();
                makeDesktopItems();
                Tour::waitFor([] { return services->desktop().items().size() == 4; });
                services->desktop().setSelection({onDesktop(QStringLiteral("Notes.txt"))});
            },
            .shows = [] { return !system().preferences().isDark() && desktopIconsShown(window); },
            .crop = [] { return desktopIconsFrame(window); },
        },
        {
            .name = "desktop-icons-dark",
            .action = [](Tour &) { system().preferences().setDark(true); },
            .shows = [] { return system().preferences().isDark() && desktopIconsShown(window); },
            .crop = [] { return desktopIconsFrame(window); },
        },
    };
}
