/*
 * Brings the web engine and the browser up in three steps and ties them to the rest of the system.
 * The engine runtime comes first and is owned by the caller; the browser services are then built
 * over it, and last their windows, menus, banners and quit steps are hooked into the system state
 * and the application's lifecycle. Most links are lambdas that hold references to the objects
 * passed in, so those objects have to stay alive as long as the lambdas can be called.
 */
#include "App/BrowserStartup.h"

#include "Apps/Explorer/Menus/ExplorerMenus.h"
#include "CChromium/ChromiumRuntime.h"
#include "CChromium/EngineSignature.h"
#include "Core/Build/AccountAPI.h"
#include "Core/Localization/Localization.h"
#include "Core/WorkScheduler/WorkScheduler.h"
#include "Model/Areas/BaseServices.h"
#include "Model/Browser/BrowserHistory.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/BrowserWindows.h"
#include "Model/Browser/DownloadsManager.h"
#include "Model/Menus/CommandMenuRegistry.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/AppLifecycle.h"
#include "Platform/AppPaths.h"
#include "Platform/UserDefaults.h"

#include <QLocale>

namespace {

// A page's menu as the system's own menu items; choosing one reports its tag.
QList<MenuItem> menuItems(const QList<ORVOChromiumMenuItem> &entries, const std::function<void(qint64)> &pick)
{
    // Entries keep their order, and a submenu is built by recursion with the same pick, so a
    // command at any depth reports through one callback.
    QList<MenuItem> items;
    for (const ORVOChromiumMenuItem &entry : entries) {
        switch (entry.kind) {
        case ORVOChromiumMenuItem::Kind::separator: items.append(MenuItem::separator()); break;
        case ORVOChromiumMenuItem::Kind::submenu: items.append(MenuItem::submenu(entry.title, menuItems(entry.items, pick))); break;
        case ORVOChromiumMenuItem::Kind::command: {
            // The button's action runs long after this loop, when entry may be gone, so the tag
            // and pick are captured by value.
            const qint64 tag = entry.tag;
            items.append(MenuItem::button(entry.title, [pick, tag] { pick(tag); },
                                          {.checked = entry.checked, .enabled = entry.enabled}));
            break;
        }
        }
    }
    return items;
}

} // namespace

std::unique_ptr<ChromiumRuntime> prepareBrowserEngine(int &argc, char **argv)
{
    // argc is taken by reference so that the caller, too, goes on with the command line as it is
    // after the engine's switches are removed.
    ChromiumRuntime::stripEngineArguments(argc, argv);
    return std::make_unique<ChromiumRuntime>(ChromiumRuntime::Options{
        ExplorerRuntime::directory(), ExplorerRuntime::bundleFrameworks(), EngineSignature::buildPublicKey()});
}

std::unique_ptr<BrowserServices> makeBrowser(ChromiumRuntime &runtime, BaseServices &base, ContextMenuCenter &menus,
                                             HostFileSystem &disk, const QUrl &accountApi)
{
    UserDefaults &defaults = base.defaults();
    // The languages are handed over as a function, so the stored choice is read when the runtime
    // asks for it and not at this point. It holds defaults by reference.
    runtime.setStartParameters(AppPaths::supportDir() + QStringLiteral("/Explorer/Chromium"), [&defaults] {
        // A missing value and a stored empty list both end as an empty list here, and both fall
        // back to the system's interface languages.
        const QStringList stored = defaults.stringArrayValue(QStringLiteral("AppleLanguages")).value_or(QStringList());
        return stored.isEmpty() ? QLocale::system().uiLanguages() : stored;
    });

    // The directory, the bundled frameworks and the public key come from the same calls as in
    // prepareBrowserEngine, so the updater and the runtime agree on them. The build number is a
    // snapshot taken now, and it is nullopt when the runtime reports nothing running.
    ExplorerUpdate::Setup update{accountApi, ExplorerRuntime::directory(), ExplorerRuntime::bundleFrameworks(),
                                 runtime.running() ? std::optional<int>(runtime.running()->build) : std::nullopt,
                                 EngineSignature::buildPublicKey()};
    WorkScheduler &scheduler = base.scheduler();
    // Setup is filled by position, so the values must follow the order of its fields. The job and
    // menu callbacks hold the scheduler and the menu centre by reference.
    return std::make_unique<BrowserServices>(BrowserServices::Setup{
        defaults, base.clock(), disk, &runtime, AppPaths::supportDir() + QStringLiteral("/ExplorerHistory.json"),
        [&scheduler](std::function<void()> job) { scheduler.schedulePreview(std::move(job)); },
        [&menus](const QList<ORVOChromiumMenuItem> &entries, QPointF point, std::function<void(qint64)> pick,
                 std::function<void()> onDismiss) { menus.show(menuItems(entries, pick), point, std::move(onDismiss)); },
        update, AppPaths::sandboxRoot().toLocalFile(), AppPaths::downloads().toLocalFile()});
}

void connectBrowser(BrowserServices &browser, ChromiumRuntime &runtime, SystemState &system, AppLifecycle &lifecycle,
                    CommandMenuRegistry &commandMenus)
{
    WindowTable &windows = system.windows();
    windows.apps().registerWindows(AppID::explorer, browser.windows());
    // The list of models is gathered when Explorer quits, so windows opened after this wiring are
    // included.
    windows.apps().setQuitHandler(AppID::explorer,
                                  [&browser] { browser.quitExplorer(browser.windows().models().values()); });
    commandMenus.add(AppID::explorer, ExplorerMenus::titles(windows, browser.mainModel()));
    Overlays &overlays = system.overlays();
    browser.downloads().setOnFinish([&overlays](DownloadItem *item) {
        overlays.notify(Banner{QUuid::createUuid(), AppID::files, L(QStringLiteral("Download Finished")), item->filename(),
                               std::nullopt},
                        false);
    });
    // With overlays as the context object, Qt drops the connection when either side is destroyed.
    // The reason fills the %@ placeholder: "Disk full" gives "Disk full. Your changes are kept and
    // saving is retried."
    QObject::connect(&browser.history(), &BrowserHistory::saveFailed, &overlays, [&overlays](const QString &reason) {
        overlays.notify(Banner{QUuid::createUuid(), AppID::explorer, L(QStringLiteral("History Not Saved")),
                               LF(QStringLiteral("%@. Your changes are kept and saving is retried."), {reason}),
                               std::nullopt},
                        false);
    });
    // The browser is the context object, so its captured reference is never used after the browser
    // is destroyed.
    QObject::connect(&lifecycle, &AppLifecycle::willTerminate, &browser, [&browser] { browser.willTerminate(); });
    // AppLifecycle bounds the wait, so an engine that never finishes cannot hold the quit.
    lifecycle.setEngineShutdown([&runtime](AppLifecycle::Completion done) { runtime.shutdown(std::move(done)); });
}
