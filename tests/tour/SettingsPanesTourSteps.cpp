/*
 * Pictures a run of Settings panes, first in light and then in dark. paneStep() makes the ordinary
 * step: its action goes through showSettings() and then runs any extra set-up, and its check looks
 * for one marking item of the pane. The account steps are a chain, from signed out through the
 * code form to synced, each starting where the last one ended. Photos, languages and the account
 * are system state that outlives a step, so the steps put back what they need themselves.
 */
#include "SurfaceTourSteps.h"

#include "TourScene.h"

#include "App/SystemServices.h"
#include "Model/Account/CalderwickID.h"
#include "Model/Account/CloudSync.h"
#include "Model/Windows/PanelCenter.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/AppPaths.h"
#include "Views/MenuBar/MenuBarModel.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>

using namespace TourScene;

namespace {

// Settings in front on the page, with the pane's marking item drawn and at rest.
bool settingsShows(const char *marker)
{
    // The page itself isn't compared, so the marker has to be an item that belongs to the wanted
    // pane alone. One that isn't found counts as not shown.
    QQuickItem *shown = findItem(window, QLatin1String(marker));
    return windowAtRest(window, AppID::settings) && shown && shown->isVisible() && Tour::atRest(shown);
}

void showSettings(const QString &page, bool dark)
{
    if (MenuBarModel *bar = menuBar(window))
        bar->close();
    system().overlays().dismissOverlays();
    system().preferences().setDark(dark);
    // A name that gives no page leaves the current page in place, and Settings still opens. The
    // step then fails to show its marker.
    if (const std::optional<SettingsPage> shown = Pages::settingsPage(page))
        system().pages().setSettingsPage(*shown);
    system().windows().open(AppID::settings);
    system().windows().focus(WindowKey::app(AppID::settings));
}

// A photo of the user's: a dusk sky over a dark ridge, in the home folder.
QString photo()
{
    const QString path = QDir(AppPaths::macHome().toLocalFile()).filePath(QStringLiteral("Ridge at Dusk.png"));
    // The picture is drawn once and reused by the later wallpaper steps. A change to the drawing
    // shows only after the old file is removed.
    if (!QFile::exists(path)) {
        QImage image(960, 600, QImage::Format_RGB32);
        QPainter painter(&image);
        // The gradient runs from 0 to 600, the image's full height, so the blue starts at the top
        // edge and the orange ends at the bottom one.
        QLinearGradient sky(0, 0, 0, 600);
        sky.setColorAt(0, QColor(40, 52, 120));
        sky.setColorAt(1, QColor(236, 140, 92));
        painter.fillRect(image.rect(), sky);
        painter.setBrush(QColor(36, 30, 44));
        painter.setPen(Qt::NoPen);
        // The outline starts and ends on the bottom edge, so the ridge is filled down to it. As y
        // grows downwards, the peak at 340 stands higher than the one at 360, with a dip to 450
        // between them.
        painter.drawPolygon(QPolygonF({{0, 600}, {0, 430}, {260, 360}, {520, 450}, {760, 340}, {960, 420}, {960, 600}}));
        // Painting has to be over before the image is saved.
        painter.end();
        image.save(path);
    }
    return path;
}

// The page and marker are kept as bare pointers inside the step's lambdas, not copied, so pass
// string literals or other text that outlives the step. The name is copied.
Tour::Step paneStep(const QString &name, const char *page, bool dark, const char *marker,
                    std::function<void()> extra = {})
{
    return {
        .name = name + (dark ? QStringLiteral("-dark") : QString()),
        .action = [page = QLatin1String(page), dark, extra](Tour &) {
            // The extra set-up runs last, with the appearance set and Settings already asked to
            // open on its page.
            showSettings(page, dark);
            if (extra)
                extra();
        },
        .shows = [marker, dark] { return system().preferences().isDark() == dark && settingsShows(marker); },
        // The Orvo + card's gradient swings for as long as it is shown.
        .settles = QLatin1String(page) != u"orvoPlus",
        .crop = [] { return windowFrame(window, WindowKey::app(AppID::settings)); },
    };
}

// The sign-in panel over the account pane, signed out, with its e-mail typed and the password
// row shown; then the code form; then the pane signed in and synced.
QList<Tour::Step> accountSteps(bool dark)
{
    const QString suffix = dark ? QStringLiteral("-dark") : QString();
    // Shared by the two steps that picture the panel. Only the form has to be visible, while the
    // stillness is asked of the panel around it.
    const auto panelShows = [](const char *form) {
        QQuickItem *panel = findItem(window, QStringLiteral("signInPanel"));
        QQuickItem *shown = findItem(window, QLatin1String(form));
        return panel && shown && shown->isVisible() && Tour::atRest(panel);
    };
    return {
        {
            .name = QStringLiteral("settings-account-sign-in") + suffix,
            .action = [dark](Tour &) {
                // The light round ends signed in, so the dark round has to sign out and leave the
                // code form before it can picture the first form again.
                services->account().signOut();
                services->account().leaveCodeStep();
                showSettings(QStringLiteral("account"), dark);
                services->panels().close();
                services->panels().present(QStringLiteral("sign-in"), 340,
                                           QStringLiteral("../../Apps/Settings/Services/SignInPanel"));
                // The panel's item may not exist right after present(), so wait for it before
                // filling it in. If it is still missing, the block below is skipped and the step's
                // check stays false.
                Tour::waitFor([] { return findItem(window, QStringLiteral("signInPanel")); });
                if (QQuickItem *panel = findItem(window, QStringLiteral("signInPanel"))) {
                    // The property and the method are reached by name, so a rename in the panel
                    // isn't caught when this is compiled.
                    panel->setProperty("email", QStringLiteral("ada@example.com"));
                    QMetaObject::invokeMethod(panel, "showPassword");
                }
            },
            .shows = [panelShows] { return panelShows("passwordField"); },
        },
        {
            .name = QStringLiteral("settings-account-code") + suffix,
            .action = [](Tour &) { services->account().signIn(QStringLiteral("ada@example.com"), QStringLiteral("tour")); },
            .shows = [panelShows] { return panelShows("codeForm"); },
        },
        {
            .name = QStringLiteral("settings-account-signed-in") + suffix,
            .action = [](Tour &) { services->account().submitCode(QStringLiteral("123456")); },
            .shows = [] {
                // The panel has to be gone and the sync finished, or the picture could catch the
                // pane halfway through signing in.
                return !services->panels().hasPanel() && services->sync().phase() == CloudSync::Phase::synced
                    && settingsShows("syncCard");
            },
            .crop = [] { return windowFrame(window, WindowKey::app(AppID::settings)); },
        },
    };
}

// A photo in use whose file is no picture: the card says so, and the desert shows.
Tour::Step unreadablePhotoStep()
{
    Tour::Step step = paneStep(QStringLiteral("settings-wallpaper-unreadable"), "wallpaper", false, "currentWallpaper", [] {
        const QString path = QDir(AppPaths::macHome().toLocalFile()).filePath(QStringLiteral("Lake Scan.jpg"));
        QFile file(path);
        // Opening for writing alone empties an existing file, so a repeated run leaves the same
        // contents.
        if (file.open(QIODevice::WriteOnly))
            file.write("not a picture");
        // Closing flushes the text to disk before the preferences name the file and something
        // tries to read it.
        file.close();
        WallpaperPreferences &wallpaper = *system().preferences().wallpaper();
        // The readable photo stays in the list beside the broken one, which is the one chosen.
        wallpaper.setWallpaperPhotos({photo(), path});
        wallpaper.setPhotoWallpaper(path);
    });
    // Replaces the check from paneStep(), since the marker and light appearance it asks for
    // already hold in the wallpaper step before this one. The description's wording is what tells
    // them apart, so a change to that text, curly apostrophe included, has to be made here too.
    step.shows = [] {
        QQuickItem *description = findItem(window, QStringLiteral("wallpaperDescription"));
        return settingsShows("currentWallpaper") && description
            && description->property("text").toString().contains(QStringLiteral("can’t be read"));
    };
    return step;
}

} // namespace

QList<Tour::Step> settingsPanesTourSteps()
{
    QList<Tour::Step> steps;
    for (const bool dark : {false, true}) {
        steps.append(paneStep(QStringLiteral("settings-wallpaper"), "wallpaper", dark, "currentWallpaper", [] {
            const QString path = photo();
            WallpaperPreferences &wallpaper = *system().preferences().wallpaper();
            // In the dark round this also drops the unreadable file that the light round added to
            // the list.
            wallpaper.setWallpaperPhotos({path});
            wallpaper.setPhotoWallpaper(path);
        }));
        // Taken once, in light, straight after the light wallpaper step.
        if (!dark)
            steps.append(unreadablePhotoStep());
        steps.append(paneStep(QStringLiteral("settings-appearance"), "appearance", dark, "autoAppearanceSwitch"));
        steps.append(paneStep(QStringLiteral("settings-notifications"), "notifications", dark, "notificationsSwitch"));
        steps.append(paneStep(QStringLiteral("settings-desktop-dock"), "desktopDock", dark, "dockSizeSlider"));
        steps.append(paneStep(QStringLiteral("settings-accessibility"), "accessibility", dark, "reduceMotionSwitch"));
        steps.append(paneStep(QStringLiteral("settings-sound"), "sound", dark, "volumeSlider"));
        steps.append(paneStep(QStringLiteral("settings-ringtone"), "ringtone", dark, "tone:Boop"));
        steps.append(paneStep(QStringLiteral("settings-date-time"), "dateTime", dark, "clockText"));
        steps.append(paneStep(QStringLiteral("settings-language-region"), "languageRegion", dark, "restartRow", [] {
            system().preferences().setLanguages({QStringLiteral("fr-CA"), QStringLiteral("en-GB"), QStringLiteral("ja")});
            // Drops a confirmation raised by the language change, so that no dialog lies over the
            // restart row. It has to follow setLanguages() for that.
            services->confirm().setRequest(std::nullopt);
        }));
        steps.append(paneStep(QStringLiteral("settings-orvo-plus"), "orvoPlus", dark, "plusHero"));
        steps.append(accountSteps(dark));
    }
    return steps;
}
