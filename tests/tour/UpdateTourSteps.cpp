/*
 * Pictures the software update surfaces: the restart countdown, the alert, the Settings pane in
 * its phases and the beta sheet. The steps form a chain in which each action starts from the phase
 * the step before reached, so they can't be reordered or run singly. The loopback server stands at
 * the other end: a step changes its answer for /api/updates, asks for a check, and the answer
 * decides the phase. The shows tests then wait for that phase in the model and for the matching
 * item or window on screen. The whole chain runs in light, then again in dark.
 */
#include "SurfaceTourSteps.h"

#include "TourScene.h"

#include "App/SystemServices.h"
#include "LoopbackHost.h"
#include "LoopbackHttpServer.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Update/SoftwareUpdate.h"
#include "Model/Update/UpdateAlert.h"
#include "Model/Update/UpdateProgressPanel.h"
#include "Views/MenuBar/MenuBarModel.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

using namespace TourScene;

namespace {

// The countdown and the alert are top-level windows of their own, so they are looked up among the
// application's windows and not in the scene of the main one. Hidden windows are passed over,
// since a closed one may still exist under its name. The result is null when none is visible.
QQuickWindow *updateWindow(const QString &name)
{
    for (QWindow *each : QGuiApplication::topLevelWindows()) {
        if (each->objectName() == name && each->isVisible())
            return qobject_cast<QQuickWindow *>(each);
    }
    return nullptr;
}

// Brings the Settings window to its update page with no bar menu or overlay left over it. The menu
// bar may not be found, in which case there is nothing to close.
void showUpdatePane(bool dark)
{
    if (MenuBarModel *bar = menuBar(window))
        bar->close();
    system().overlays().dismissOverlays();
    system().preferences().setDark(dark);
    system().pages().setSettingsPage(SettingsPage::softwareUpdate);
    system().windows().open(AppID::settings);
    system().windows().focus(WindowKey::app(AppID::settings));
}

// Both the phase and the marker item are needed. The same updateCheckButton marks the failed and
// the up-to-date pane, so only the phase tells these apart, while the phase alone can change
// before the pane has drawn it.
bool paneShows(const char *marker, SoftwareUpdate::Phase phase)
{
    QQuickItem *shown = findItem(window, QLatin1String(marker));
    return services->softwareUpdate().phase() == phase && windowAtRest(window, AppID::settings) && shown
        && shown->isVisible() && Tour::atRest(shown);
}

QByteArray updateOffer()
{
    // The base ends in /api/, so the url in the offer becomes /api/updates/a.zip on the loopback
    // server, the path the downloading step sets a route for.
    const QString api = loopbackAccountService().url("/api/").toString();
    // The two raw literals join into one JSON object: the first ends after the English note, the
    // second starts with the brace that closes notes. One arg call fills all three places in a
    // single pass, so a percent sign in the address could not be taken for a place. The hash gets
    // 64 characters, the length of a SHA-256 in hex, and the signature is the Base64 of 64 bytes,
    // which makes 88 characters.
    return QStringLiteral(R"({"available":true,"build":101,"version":"28","notes":{"en":"Faster windows and a new Music.")"
                          R"(},"url":"%1updates/a.zip","sha256":"%2","size":48200000,"signature":"%3"})")
        .arg(api, QString(64, u'0'), QString::fromLatin1(QByteArray(64, '\0').toBase64()))
        .toUtf8();
}

QRectF settingsFrame()
{
    return windowFrame(window, WindowKey::app(AppID::settings));
}

// The restart countdown's window, the alert, and the pane with an update available, downloading
// and failed, then the beta sheet.
QList<Tour::Step> updateSteps(bool dark)
{
    const QString suffix = dark ? QStringLiteral("-dark") : QString();
    // The steps capture these references and so refer to the service and the server themselves,
    // not to the local names. They stay usable after this function returns as long as those two
    // objects live.
    SoftwareUpdate &update = services->softwareUpdate();
    LoopbackHttpServer &feed = loopbackAccountService();
    return {
        {
            .name = QStringLiteral("update-progress-countdown") + suffix,
            .action = [dark, &update, &feed](Tour &) {
                // The check the service makes 6 s after start must not land between later steps.
                Tour::waitFor([&update, &feed] {
                    // The request reaches the server while the phase is still checking, so its
                    // arrival alone does not mean that the check is over.
                    return !feed.requestsTo("GET", "/api/updates").isEmpty()
                        && update.phase() != SoftwareUpdate::Phase::checking;
                });
                showUpdatePane(dark);
                update.scheduleRestart();
            },
            .shows = [] { return updateWindow(QStringLiteral("updateProgressWindow")) != nullptr; },
            .target = [] { return updateWindow(QStringLiteral("updateProgressWindow")); },
        },
        {
            .name = QStringLiteral("update-alert") + suffix,
            .action = [&update, &feed](Tour &) {
                // Ends the countdown of the step before, so that the offer is not met by a pending
                // restart.
                update.postponeRestart();
                // The route has to be in place before the check, which fetches it.
                feed.route("GET", "/api/updates", LoopbackHttpServer::Answer{200, updateOffer()});
                update.check(true);
            },
            .shows = [] { return updateWindow(QStringLiteral("updateAlertWindow")) != nullptr; },
            .target = [] { return updateWindow(QStringLiteral("updateAlertWindow")); },
        },
        {
            .name = QStringLiteral("settings-update-available") + suffix,
            .action = [](Tour &) { services->updateAlert().answer(UpdateAlert::Choice::later, true); },
            .shows = [] { return paneShows("updateNowButton", SoftwareUpdate::Phase::available); },
            .crop = settingsFrame,
        },
        {
            .name = QStringLiteral("settings-update-downloading") + suffix,
            .action = [&update, &feed](Tour &) {
                // The held answer keeps the download from finishing, so the phase stays at
                // downloading for this picture and for the progress window in the next step.
                feed.route("GET", "/api/updates/a.zip", LoopbackHttpServer::Answer{.status = 200, .hold = true});
                // The release is dereferenced without a test: it is there because the check in the
                // alert step found the offer.
                update.download(*update.availableRelease(), false);
            },
            .shows = [] { return paneShows("updateProgressBar", SoftwareUpdate::Phase::downloading); },
            .crop = settingsFrame,
        },
        {
            .name = QStringLiteral("update-progress-downloading") + suffix,
            .action = [](Tour &) { services->updateProgress().show(); },
            .shows = [] { return updateWindow(QStringLiteral("updateProgressWindow")) != nullptr; },
            .target = [] { return updateWindow(QStringLiteral("updateProgressWindow")); },
        },
        {
            .name = QStringLiteral("settings-update-failed") + suffix,
            .action = [&update, &feed](Tour &) {
                services->updateProgress().close();
                // Cancelling leads back to the available phase. The new check waits for that, so
                // the return to available can't land after it and hide the failure.
                update.cancelDownload();
                Tour::waitFor([&update] { return update.phase() == SoftwareUpdate::Phase::available; });
                // With a 503 the check has no offer to read and ends in the failed phase.
                feed.route("GET", "/api/updates", LoopbackHttpServer::Answer{503});
                update.check(true);
            },
            .shows = [] { return paneShows("updateCheckButton", SoftwareUpdate::Phase::failed); },
            .crop = settingsFrame,
        },
        {
            .name = QStringLiteral("settings-update-beta-sheet") + suffix,
            .action = [](Tour &) {
                // The sheet is opened through the page's property, without a click.
                if (QQuickItem *pane = findItem(window, QStringLiteral("softwareUpdatePage")))
                    pane->setProperty("showBeta", true);
            },
            .shows = [] {
                // The sheet's own button stands for the sheet: once it is visible and at rest, the
                // sheet has finished opening.
                QQuickItem *done = findItem(window, QStringLiteral("betaDoneButton"));
                return done && done->isVisible() && Tour::atRest(done);
            },
            .crop = settingsFrame,
        },
        {
            .name = QStringLiteral("settings-update-idle") + suffix,
            .action = [&update, &feed](Tour &) {
                // The sheet would otherwise stay open over the idle pane.
                if (QQuickItem *pane = findItem(window, QStringLiteral("softwareUpdatePage")))
                    pane->setProperty("showBeta", false);
                // A valid answer without a release is what separates this step from the failed
                // one: it leads to upToDate, under the same button.
                feed.route("GET", "/api/updates", LoopbackHttpServer::Answer{200, R"({"available":false})"});
                update.check(true);
            },
            .shows = [] { return paneShows("updateCheckButton", SoftwareUpdate::Phase::upToDate); },
            .crop = settingsFrame,
        },
    };
}

} // namespace

QList<Tour::Step> updateTourSteps()
{
    return updateSteps(false) + updateSteps(true);
}
