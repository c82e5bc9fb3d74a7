/*
 * Pictures the Settings sidebar being searched, then cleared, then the panes in light and dark.
 * Most steps come from pane(), which sets the appearance and page and then checks both, along with
 * one item of the pane. The first steps are written out because they type, click or expand
 * something. They lean on each other: the second clears the text the first typed, and both it and
 * the legal step keep the light appearance set by the first.
 */
#include "SurfaceTourSteps.h"

#include "TourScene.h"

#include "App/SystemServices.h"
#include "Model/SystemState/SystemState.h"
#include "Views/MenuBar/MenuBarModel.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace TourScene;

namespace {

// An item has to carry the name and be visible, so a hidden one of the same name is passed over
// and null means that none is shown.
QQuickItem *shownItem(const QString &name)
{
    return findItem(window->contentItem(), [&name](const QQuickItem *item) { return item->objectName() == name && item->isVisible(); });
}

// Settings in front on the page, its pane drawn and still, with the item named shown.
bool settingsShows(SettingsPage page, const char *item)
{
    QQuickItem *shown = shownItem(QLatin1String(item));
    // The model's page and the drawn item are both asked for, as one could already be right while
    // the other lags behind.
    return system().pages().settingsPage() == page && windowAtRest(window, AppID::settings) && shown
        && Tour::atRest(shown);
}

void showSettings(SettingsPage page)
{
    if (MenuBarModel *bar = menuBar(window))
        bar->close();
    system().overlays().dismissOverlays();
    // The page is set before the window opens, so that a new window starts out on it.
    system().pages().setSettingsPage(page);
    system().windows().open(AppID::settings);
}

// Each step sets its own appearance, so it doesn't depend on the one before. The item's name is
// kept as a bare pointer and has to outlive the step, as a literal does.
Tour::Step pane(const char *name, bool dark, SettingsPage page, const char *item)
{
    return {
        .name = QLatin1String(name) + (dark ? QStringLiteral("-dark") : QString()),
        .action = [dark, page](Tour &) {
            system().preferences().setDark(dark);
            showSettings(page);
        },
        .shows = [dark, page, item] { return system().preferences().isDark() == dark && settingsShows(page, item); },
        .crop = [] { return windowFrame(window, WindowKey::app(AppID::settings)); },
    };
}

} // namespace

QList<Tour::Step> settingsTourSteps()
{
    QList<Tour::Step> steps{
        {
            .name = "settings-search",
            .action = [](Tour &) {
                system().preferences().setDark(false);
                showSettings(SettingsPage::general);
                Tour::waitFor([] { return shownItem(QStringLiteral("sidebarSearchInput")); });
                if (QQuickItem *input = shownItem(QStringLiteral("sidebarSearchInput"))) {
                    input->forceActiveFocus();
                    // Key events sent to the window go to the item with active focus, so letters
                    // typed before the field has it would not reach the search.
                    Tour::waitFor([input] { return input->hasActiveFocus(); });
                    // The conversion suits plain letters like these. A character outside Latin-1
                    // would turn into a zero.
                    for (const QChar c : QStringLiteral("alert"))
                        QTest::keyClick(window, c.toLatin1());
                }
            },
            .shows = [] {
                // The general pane stays up during the search, so it proves nothing by itself. The
                // sidebar's header going away is what marks the search as active, and the next
                // step wants that header back.
                return settingsShows(SettingsPage::general, "generalAbout")
                    && !findItem(window->contentItem(), [](const QQuickItem *item) {
                           return item->objectName() == u"sidebarHeader" && item->isVisible();
                       });
            },
            .crop = [] { return windowFrame(window, WindowKey::app(AppID::settings)); },
        },
        {
            .name = "settings-general",
            .action = [](Tour &) {
                // Choosing a page doesn't empty the search field here, so the typed text is
                // cleared by a click. With no clear button shown there is nothing to click.
                if (QQuickItem *clear = shownItem(QStringLiteral("sidebarSearchClear")))
                    click(window, clear);
                showSettings(SettingsPage::general);
            },
            .shows = [] {
                return settingsShows(SettingsPage::general, "generalAbout") && shownItem(QStringLiteral("sidebarHeader"));
            },
            .crop = [] { return windowFrame(window, WindowKey::app(AppID::settings)); },
        },
    };
    steps.append({
        .name = "settings-legal",
        .action = [](Tour &) {
            showSettings(SettingsPage::legal);
            Tour::waitFor([] { return shownItem(QStringLiteral("legalProductLicence")); });
            // The check looks for the licence's text, so the row is expanded first.
            if (QQuickItem *licence = shownItem(QStringLiteral("legalProductLicence")))
                licence->setProperty("expanded", true);
        },
        .shows = [] { return settingsShows(SettingsPage::legal, "licenceText"); },
        .crop = [] { return windowFrame(window, WindowKey::app(AppID::settings)); },
    });
    for (const bool dark : {false, true}) {
        // The light picture of this pane was already taken by the written-out step above.
        if (dark)
            steps.append(pane("settings-general", dark, SettingsPage::general, "generalAbout"));
        steps.append(pane("settings-about", dark, SettingsPage::about, "aboutSystem"));
        steps.append(pane("settings-storage", dark, SettingsPage::storage, "storageRow"));
        steps.append(pane("settings-wifi", dark, SettingsPage::wifi, "wifiPaneNetworks"));
        steps.append(pane("settings-network-details", dark, SettingsPage::wifiDetails, "wifiDetailsCard"));
        steps.append(pane("settings-network", dark, SettingsPage::network, "networkStatus"));
        steps.append(pane("settings-battery", dark, SettingsPage::battery, "batteryNone"));
        steps.append(pane("settings-displays", dark, SettingsPage::displays, "displayResolution"));
    }
    // These two are taken in light only. pane() switches back from the dark that the loop ends on.
    steps.append(pane("settings-account", false, SettingsPage::account, "accountPage"));
    steps.append(pane("settings-software-update", false, SettingsPage::softwareUpdate, "softwareUpdatePage"));
    return steps;
}
