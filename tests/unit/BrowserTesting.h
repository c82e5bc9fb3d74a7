#pragma once

// The browser's services over the fake engine library, for the tests of tabs, windows, engines
// and downloads: a temporary preferences store, a clock the test moves, and the fake's pages.

#include "CChromium/BridgedPage.h"
#include "CChromium/ChromiumRuntime.h"
#include "Model/Browser/BrowserEngines.h"
#include "Model/Browser/BrowserHistory.h"
#include "Model/Browser/BrowserPrefs.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/ChromiumEngine.h"
#include "Model/Browser/DownloadsManager.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/Files/FilesModel.h"
#include "Platform/AppPaths.h"
#include "Platform/UserDefaults.h"

#include "FakeWebdeck.h"
#include "HostFileSystemFake.h"
#include "ManualClock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>
#include <memory>

namespace BrowserTesting {

// The fake library's shared state; it is loaded once per process and shared by every world.
inline FakeWebdeck &fakeDeck()
{
    void *handle = ::dlopen(QFile::encodeName(QStringLiteral(ORVO_FAKE_FRAMEWORKS "/libWebdeck.so")).constData(),
                            RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    auto deck = handle ? reinterpret_cast<FakeWebdeckFunction>(::dlsym(handle, "fakeWebdeck")) : nullptr;
    if (handle)
        ::dlclose(handle);
    FakeWebdeck *found = deck ? deck() : nullptr;
    if (!found)
        qFatal("the fake engine is not loaded");
    return *found;
}

// A menu the engine asked the system to show.
struct ShownMenu
{
    QList<ORVOChromiumMenuItem> items;
    QPointF point;
    std::function<void(qint64)> pick;
    std::function<void()> onDismiss;
};

// Everything a browser test needs, fresh for each test.
struct World
{
    QTemporaryDir dir;
    ManualClock clock;
    HostFileSystemFake disk;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<ChromiumRuntime> runtime;
    std::unique_ptr<BrowserServices> services;
    QList<ShownMenu> menus;
    // Preview jobs run at once unless a test holds them.
    bool holdPreviews = false;
    QList<std::function<void()>> previews;

    // withEngine false: no installation loaded, as when none verifies.
    explicit World(bool withEngine = true)
    {
        defaults = std::make_unique<UserDefaults>(dir.filePath(QStringLiteral("defaults.json")), clock);
        runtime = std::make_unique<ChromiumRuntime>(ChromiumRuntime::Options{
            QString(), withEngine ? QStringLiteral(ORVO_FAKE_FRAMEWORKS) : QString(), QByteArray()});
        runtime->setStartParameters(dir.filePath(QStringLiteral("Chromium")), [] { return QStringList{"en-GB", "en"}; });
        if (withEngine) {
            // Open from the start, so that every page has the fake's page behind it.
            runtime->load();
            FakeWebdeck &deck = fakeDeck();
            deck.startAnswer = true;
            deck.starts = 0;
            deck.endedSessions.clear();
            deck.holdShutdown = false;
            deck.resumedDownloads.clear();
            deck.cancelledDownloads.clear();
        }
        services = std::make_unique<BrowserServices>(BrowserServices::Setup{
            *defaults, clock, disk, runtime.get(), dir.filePath(QStringLiteral("ExplorerHistory.json")),
            [this](std::function<void()> job) {
                if (holdPreviews)
                    previews.append(std::move(job));
                else
                    job();
            },
            [this](const QList<ORVOChromiumMenuItem> &items, QPointF point, std::function<void(qint64)> pick,
                   std::function<void()> onDismiss) { menus.append({items, point, std::move(pick), std::move(onDismiss)}); },
            ExplorerUpdate::Setup{}, AppPaths::sandboxRoot().toLocalFile(), AppPaths::downloads().toLocalFile()});
        services->history().waitUntilLoaded();
    }

    ~World()
    {
        services.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    BrowserContext &context() { return services->context(); }
    BrowserPrefs &prefs() { return services->prefs(); }
    FakeWebdeck &deck() { return fakeDeck(); }
    // The fake's page behind a tab's engine.
    static FakePage &page(BrowserTab &tab)
    {
        auto &engine = dynamic_cast<ChromiumEngine &>(tab.engine());
        return *static_cast<FakePage *>(static_cast<BridgedPage *>(engine.page())->enginePage());
    }
    // Deletes what was closed, as the event loop would.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

} // namespace BrowserTesting
