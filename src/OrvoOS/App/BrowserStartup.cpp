#include "App/BrowserStartup.h"

#include "CChromium/ChromiumRuntime.h"
#include "CChromium/EngineSignature.h"
#include "Core/Clock/Clock.h"
#include "Core/WorkScheduler/WorkScheduler.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/DownloadsManager.h"
#include "Model/Files/FilesModel.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/AppLifecycle.h"
#include "Platform/AppPaths.h"
#include "Platform/UserDefaults.h"

#include <QLocale>

namespace {

// The maker's account API, which the engine update feed is a path of.
QUrl accountAPI()
{
#ifdef ORVO_ACCOUNT_API
    return QUrl(QStringLiteral(ORVO_ACCOUNT_API));
#else
    return QUrl(QStringLiteral("https://api.calderwick.dev/api/"));
#endif
}

// A page's menu as the system's own menu items; choosing one reports its tag.
QList<MenuItem> menuItems(const QList<ORVOChromiumMenuItem> &entries, const std::function<void(qint64)> &pick)
{
    QList<MenuItem> items;
    for (const ORVOChromiumMenuItem &entry : entries) {
        switch (entry.kind) {
        case ORVOChromiumMenuItem::Kind::separator: items.append(MenuItem::separator()); break;
        case ORVOChromiumMenuItem::Kind::submenu: items.append(MenuItem::submenu(entry.title, menuItems(entry.items, pick))); break;
        case ORVOChromiumMenuItem::Kind::command: {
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
    ChromiumRuntime::stripEngineArguments(argc, argv);
    return std::make_unique<ChromiumRuntime>(ChromiumRuntime::Options{
        ExplorerRuntime::directory(), ExplorerRuntime::bundleFrameworks(), EngineSignature::buildPublicKey()});
}

BrowserServices *startBrowser(ChromiumRuntime &runtime, SystemState &system, AppLifecycle &lifecycle, QObject *parent)
{
    UserDefaults &defaults = system.defaults();
    runtime.setStartParameters(AppPaths::supportDir() + QStringLiteral("/Explorer/Chromium"), [&defaults] {
        const QStringList stored = defaults.stringArrayValue(QStringLiteral("AppleLanguages")).value_or(QStringList());
        return stored.isEmpty() ? QLocale::system().uiLanguages() : stored;
    });

    ExplorerUpdate::Setup update{accountAPI(), ExplorerRuntime::directory(), ExplorerRuntime::bundleFrameworks(),
                                 runtime.running() ? std::optional<int>(runtime.running()->build) : std::nullopt,
                                 EngineSignature::buildPublicKey()};
    auto *services = new BrowserServices(
        BrowserServices::Setup{
            defaults, Clock::shared(), &runtime, AppPaths::supportDir() + QStringLiteral("/ExplorerHistory.json"),
            [](std::function<void()> job) { WorkScheduler::shared().schedulePreview(std::move(job)); },
            [](const QList<ORVOChromiumMenuItem> &entries, QPointF point, std::function<void(qint64)> pick,
               std::function<void()> onDismiss) {
                ContextMenuCenter::shared().show(menuItems(entries, pick), point, std::move(onDismiss));
            },
            update, FilesModel::sandboxRoot().toLocalFile(), FilesModel::downloads().toLocalFile()},
        parent);
    BrowserServices::registerForQml(services);

    system.setBrowserModelMaker([services](bool isPrivate) { return services->newWindowModel(isPrivate); });
    system.setQuitHandler(AppID::explorer, [services, &system] { services->quitExplorer(system.browserModels().values()); });
    services->downloads().setOnFinish([state = QPointer<SystemState>(&system)](DownloadItem *item) {
        if (state)
            state->notify(Banner{QUuid::createUuid(), AppID::files, QStringLiteral("Download Finished"), item->filename(),
                                 std::nullopt},
                          false);
    });
    QObject::connect(&lifecycle, &AppLifecycle::willTerminate, services, [services] { services->willTerminate(); });
    // AppLifecycle bounds the wait, so an engine that never finishes cannot hold the quit.
    lifecycle.setEngineShutdown([&runtime](AppLifecycle::Completion done) { runtime.shutdown(std::move(done)); });
    return services;
}
