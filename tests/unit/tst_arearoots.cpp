#include "App/BrowserStartup.h"
#include "App/DesktopServices.h"
#include "Core/Localization/Localization.h"
#include "Model/Areas/BaseServices.h"
#include "Model/Areas/FilesServices.h"
#include "Model/Edit/EditCommands.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/Files/FilesModel.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/SystemState/Preferences.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Windows/ConfirmCenter.h"

#include "BrowserTesting.h"
#include "HostPressureFake.h"
#include "ManualClock.h"
#include "SystemParts.h"
#include "HostFileSystemFake.h"
#include "PasteboardFake.h"
#include "TestMain.h"

#include <QQuickWindow>
#include <QTemporaryDir>

// Each area's root made alone, over fakes and the services of other areas it is handed, with no
// composition root around it.
class AreaRootsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // L() reads the base's table while the base lives, and the table before once it is gone, so
    // no look-up reaches a table that was destroyed.
    void theBaseLendsItsStringTableWhileItLives()
    {
        ManualClock clock;
        HostPressureFake pressure;
        QTemporaryDir dir;
        const Localization *before = Localization::installed();
        {
            BaseServices base({clock, dir.filePath(QStringLiteral("defaults.json")), pressure});
            QCOMPARE(Localization::installed(), &base.localization());
        }
        QCOMPARE(Localization::installed(), before);
    }

    // The system asks through the area's confirm centre, the one the confirm dialog shows.
    void theDesktopAsksThroughItsConfirmCentre()
    {
        ManualClock clock;
        SystemParts parts(clock);
        DesktopServices desktop({clock, parts.defaults, parts.localization});
        Preferences &preferences = desktop.system().preferences();
        preferences.setLanguages({QStringLiteral("ja")});
        preferences.askToRestartForLanguages();
        QVERIFY(desktop.confirm().hasRequest());
    }

    // Files' model works with the area's operations and view state, those a quit waits for and the
    // menus set; the picker and the Edit commands act in the windows the area was handed.
    void filesWorksInTheWindowsItIsHanded()
    {
        ManualClock clock;
        SystemParts parts(clock);
        SystemState system(clock, parts.defaults, parts.localization, parts.confirm);
        auto disk = std::make_shared<HostFileSystemFake>();
        PasteboardFake pasteboard;
        FilesServices files({clock, parts.defaults, parts.confirm, system.windows(), system.preferences(), disk, pasteboard});
        QCOMPARE(&files.files().operations(), &files.fileOperations());
        QCOMPARE(&files.files().view(), &files.filesView());

        system.windows().open(AppID::files);
        clock.advance(0);
        QVERIFY(files.edit().filesTarget());
        files.folderPicker().present(FolderPickerRequest{});
        QVERIFY(system.windows().windowState(WindowKey::filePicker(AppID::files)));
        files.folderPicker().finish();
    }

    // The browser as the program makes it, over the base and the system's context menus only, and
    // the fake engine: a page's menu shows as a system menu, and a choice there answers the page.
    void theBrowserShowsPageMenusAsSystemMenus()
    {
        QTemporaryDir dir;
        ManualClock clock;
        HostPressureFake pressure;
        // Before the browser, which uses it until it goes.
        ChromiumRuntime runtime(ChromiumRuntime::Options{QString(), QStringLiteral(ORVO_FAKE_FRAMEWORKS), QByteArray()});
        runtime.setStartParameters(dir.filePath(QStringLiteral("Chromium")), [] { return QStringList{"en"}; });
        runtime.load();
        BaseServices base({clock, dir.filePath(QStringLiteral("defaults.json")), pressure});
        ContextMenuCenter menus;
        HostFileSystemFake disk;
        std::unique_ptr<BrowserServices> browser = makeBrowser(runtime, base, menus, disk, QUrl(QStringLiteral("https://127.0.0.1:9/api/")));

        BrowserTab *tab = browser->mainModel()->selectedTab();
        QQuickWindow window;
        tab->pageView()->setParentItem(window.contentItem());
        ORVOChromiumMenuItem share{ORVOChromiumMenuItem::Kind::submenu, QStringLiteral("Share"), -1, true, false,
                                   {{ORVOChromiumMenuItem::Kind::command, QStringLiteral("Mail"), 9, true, false, {}}}};
        const QList<ORVOChromiumMenuItem> menu{{ORVOChromiumMenuItem::Kind::command, QStringLiteral("Copy"), 5, false, true, {}},
                                               {ORVOChromiumMenuItem::Kind::separator, {}, -1, true, false, {}},
                                               share};
        QList<qint64> answers;
        BrowserTesting::World::page(*tab).pageDelegate->chromiumMenu(menu, QPointF(10, 20),
                                                                     [&answers](qint64 tag) { answers << tag; });

        QVERIFY(menus.isOpen());
        const QList<MenuItem> shown = menus.items();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0].title, QStringLiteral("Copy"));
        QVERIFY(!shown[0].enabled && shown[0].checked);
        QCOMPARE(shown[1].kind, MenuItem::Kind::separator);
        QCOMPARE(shown[2].kind, MenuItem::Kind::submenu);
        QCOMPARE(shown[2].items.value(0).title, QStringLiteral("Mail"));
        shown[2].items[0].action();
        QCOMPARE(answers, QList<qint64>{9});

        tab->pageView()->setParentItem(nullptr);
        browser.reset();
        BrowserTesting::World::settle();
    }
};

ORVO_TEST_MAIN(AreaRootsTest)
#include "tst_arearoots.moc"
