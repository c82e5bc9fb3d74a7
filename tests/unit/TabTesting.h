#pragma once

// A running system with the browser over the fake engine library and a clock the test moves, for
// the tests of the tab strip and its chips.

#include "App/SystemServices.h"
#include "Apps/Explorer/Tabs/TabStripController.h"
#include "Model/Browser/BrowserWindows.h"
#include "Model/SystemState/SystemState.h"

#include "BrowserTesting.h"
#include "TestServices.h"

namespace TabTesting {

struct TabWorld
{
    QTemporaryDir dir;
    ManualClock clock;
    // Before the root, which uses it until it goes.
    std::unique_ptr<ChromiumRuntime> runtime = makeRuntime(dir);
    TestServices services{&clock};

    TabWorld()
    {
        BrowserTesting::fakeDeck().endedSessions.clear();
        services.root().startBrowser(*runtime);
    }

    static std::unique_ptr<ChromiumRuntime> makeRuntime(const QTemporaryDir &dir)
    {
        auto runtime = std::make_unique<ChromiumRuntime>(
            ChromiumRuntime::Options{QString(), QStringLiteral(ORVO_FAKE_FRAMEWORKS), QByteArray()});
        runtime->setStartParameters(dir.filePath(QStringLiteral("Chromium")), [] { return QStringList{"en"}; });
        runtime->load();
        return runtime;
    }

    SystemState &system() { return services.root().system(); }
    BrowserServices &browser() { return *services.root().browser(); }
    ExplorerModel *main() { return browser().mainModel(); }

    // A browser window whose model holds one tab per letter, each on a page titled by it.
    std::pair<WindowKey, ExplorerModel *> window(const QString &letters, bool isPrivate = false)
    {
        ExplorerModel *model = browser().newWindowModel(isPrivate);
        fill(model, letters);
        return {system().windows().apps().openWindow(AppID::explorer, {.model = model}).value(), model};
    }

    static void fill(ExplorerModel *model, const QString &letters)
    {
        for (qsizetype i = 1; i < letters.size(); ++i)
            model->newTab(std::nullopt, nullptr, false, model->tabs().last());
        for (qsizetype i = 0; i < letters.size(); ++i) {
            BrowserTab *tab = model->tabs().at(i);
            const QUrl url(QStringLiteral("https://example.org/") + letters.at(i));
            tab->load(url);
            BrowserTesting::World::page(*tab).navigate(url, letters.at(i));
        }
        model->select(model->tabs().first());
    }

    static QString order(const ExplorerModel *model)
    {
        QString letters;
        for (BrowserTab *tab : model->tabs())
            letters += tab->isHome() ? QStringLiteral("_") : tab->title();
        return letters;
    }

    // A strip of the window, found by the engine as QML would make it.
    std::unique_ptr<TabStripController> strip(const WindowKey &key, ExplorerModel *model, const QRectF &frame)
    {
        auto strip = std::make_unique<TabStripController>();
        services.adopt(strip.get());
        strip->setSystem(&system());
        strip->setModel(model);
        strip->setWindowKey(key.toString());
        strip->setLeadingInset(88);
        strip->updateFrame(frame);
        return strip;
    }

    // Deletes what was closed, as the event loop would.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

} // namespace TabTesting
