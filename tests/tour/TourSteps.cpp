/*
 * Puts the step lists of the surfaces together into named parts and brings a freshly started
 * system to its desktop. tourParts has to run first: it sets the shared pointers in TourScene,
 * which the step builders, the steps themselves and startOnDesktop all read. The caller then takes
 * a part whose fromDesktop is true through startOnDesktop before its first step.
 */
#include "TourSteps.h"

#include "ExplorerTourSteps.h"
#include "SurfaceTourSteps.h"
#include "TourScene.h"

#include "App/SystemServices.h"
#include "Model/SystemState/SystemState.h"

// Only the addresses of services and window are kept, and the steps use them when they run, long
// after this call. Both must outlive the returned list.
QList<TourPart> tourParts(SystemServices &services, QQuickWindow *window, NetworkReachabilityFake &network,
                          TourClock &clock)
{
    // Set before the list is built, because some builders already use them: updateTourSteps calls
    // services->softwareUpdate() while it makes its steps.
    TourScene::services = &services;
    TourScene::window = window;
    // Steps joined with + run on one system in that order, so a later list can count on what an
    // earlier one left, as tilingTourSteps does with the windows opened by windowTourSteps.
    return {
        {QStringLiteral("boot"), bootTourSteps() + dockTourSteps() + menuBarTourSteps(), false},
        {QStringLiteral("files"), filesTourSteps(clock), true},
        {QStringLiteral("windows"),
         windowTourSteps() + barMenuTourSteps() + tilingTourSteps() + bannerTourSteps() + hostMenuTourSteps()
             + dialogTourSteps(),
         true},
        {QStringLiteral("desktop"), contextMenuTourSteps() + filePanelTourSteps() + desktopIconTourSteps(), true},
        {QStringLiteral("panels"),
         widgetsTourSteps() + clipboardTourSteps() + searchTourSteps() + controlCenterTourSteps()
             + wifiMenuTourSteps(),
         true},
        {QStringLiteral("explorer"), explorerSettingsTourSteps() + explorerTourSteps(services, network, clock), true},
        {QStringLiteral("textedit"), textEditTourSteps(), true},
        {QStringLiteral("music-app"), musicAppTourSteps(), true},
        {QStringLiteral("music-library"), musicLibraryTourSteps(), true},
        {QStringLiteral("music"), musicTourSteps(), true},
        {QStringLiteral("settings"), settingsTourSteps(), true},
        {QStringLiteral("settings-panes"), settingsPanesTourSteps(), true},
        {QStringLiteral("update"), updateTourSteps(), true},
        {QStringLiteral("music-background"), musicBackgroundTourSteps(), true},
        {QStringLiteral("music-lyrics"), lyricsTourSteps(), true},
        {QStringLiteral("music-now-playing"), nowPlayingTourSteps(), true},
        {QStringLiteral("music-lookups"), musicLookupTourSteps(), true},
        {QStringLiteral("store"), storeTourSteps(), true},
        {QStringLiteral("language-de"), languageTourSteps(QStringLiteral("de")), true},
        {QStringLiteral("language-ja"), languageTourSteps(QStringLiteral("ja")), true},
        {QStringLiteral("language-ru"), languageTourSteps(QStringLiteral("ru")), true},
        {QStringLiteral("language-fr"), languageTourSteps(QStringLiteral("fr")), true},
    };
}

bool startOnDesktop()
{
    SystemState &system = TourScene::system();
    // Booting is sped through the way the boot screen ends it.
    system.setPrewarmingSystemUI(false);
    system.finishBoot();
    system.preferences().setDark(false);
    // The first frames of a fresh scene come slowly on a busy machine.
    return Tour::waitFor([] { return TourScene::desktopShown(TourScene::window); });
}
