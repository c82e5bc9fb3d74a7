#pragma once

#include "App/SystemServices.h"
#include "Core/Clock/Clock.h"
#include "Core/Localization/LocalizationQml.h"
#include "Core/WorkScheduler/WorkScheduler.h"
#include "Kit/Controls/NoWindowDragAreas.h"
#include "Model/Clipboard/ClipboardHistory.h"
#include "Model/Desktop/DesktopFolder.h"
#include "Model/Edit/EditCommands.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/FilePanel/FolderPickerPanel.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Hardware/BatteryMonitor.h"
#include "Model/Hardware/NetworkMonitor.h"
#include "Model/Menus/CommandMenuRegistry.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/Search/SearchResultsModel.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Tags/TagStore.h"
#include "Model/Weather/WeatherModel.h"

#include "Model/Wifi/WifiManager.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Model/Windows/PanelCenter.h"
#include "Platform/AppLifecycle.h"
#include "Views/Dock/DockState.h"

#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

// The QML singletons of the services: each hands out the instance of the composition root attached
// to the engine, so the services' own headers need not know the root. An engine without a root
// gets no instance, and QML reports the singleton as missing.

namespace ServiceSingletons {

template <typename T>
T *fromRoot(QQmlEngine *engine, T &(SystemServices::*service)() const)
{
    SystemServices *root = SystemServices::of(engine);
    if (!root)
        return nullptr;
    T *instance = &(root->*service)();
    QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
    return instance;
}

} // namespace ServiceSingletons

struct SystemStateSingleton
{
    Q_GADGET
    QML_FOREIGN(SystemState)
    QML_NAMED_ELEMENT(SystemState)
    QML_SINGLETON

public:
    static SystemState *create(QQmlEngine *engine, QJSEngine *)
    {
        return ServiceSingletons::fromRoot(engine, &SystemServices::system);
    }
};

struct FilesModelSingleton
{
    Q_GADGET
    QML_FOREIGN(FilesModel)
    QML_NAMED_ELEMENT(FilesModel)
    QML_SINGLETON

public:
    static FilesModel *create(QQmlEngine *engine, QJSEngine *)
    {
        return ServiceSingletons::fromRoot(engine, &SystemServices::files);
    }
};

struct FilesViewStateSingleton
{
    Q_GADGET
    QML_FOREIGN(FilesViewState)
    QML_NAMED_ELEMENT(FilesView)
    QML_SINGLETON

public:
    static FilesViewState *create(QQmlEngine *engine, QJSEngine *)
    {
        return ServiceSingletons::fromRoot(engine, &SystemServices::filesView);
    }
};

struct FileOperationsSingleton
{
    Q_GADGET
    QML_FOREIGN(FileOperations)
    QML_NAMED_ELEMENT(FileOperations)
    QML_SINGLETON

public:
    static FileOperations *create(QQmlEngine *engine, QJSEngine *)
    {
        return ServiceSingletons::fromRoot(engine, &SystemServices::fileOperations);
    }
};

struct DesktopFolderSingleton
{
    Q_GADGET
    QML_FOREIGN(DesktopFolder)
    QML_NAMED_ELEMENT(DesktopFolder)
    QML_SINGLETON

public:
    static DesktopFolder *create(QQmlEngine *engine, QJSEngine *)
    {
        return ServiceSingletons::fromRoot(engine, &SystemServices::desktop);
    }
};

struct ClipboardHistorySingleton
{
    Q_GADGET
    QML_FOREIGN(ClipboardHistory)
    QML_NAMED_ELEMENT(ClipboardHistory)
    QML_SINGLETON

public:
    static ClipboardHistory *create(QQmlEngine *engine, QJSEngine *)
    {
        return ServiceSingletons::fromRoot(engine, &SystemServices::clipboard);
    }
};

struct WeatherModelSingleton
{
    Q_GADGET
    QML_FOREIGN(WeatherModel)
    QML_NAMED_ELEMENT(WeatherModel)
    QML_SINGLETON

public:
    static WeatherModel *create(QQmlEngine *engine, QJSEngine *)
    {
        return ServiceSingletons::fromRoot(engine, &SystemServices::weather);
    }
};

struct EditCommandsSingleton
{
    Q_GADGET
    QML_FOREIGN(EditCommands)
    QML_NAMED_ELEMENT(EditCommands)
    QML_SINGLETON

public:
    static EditCommands *create(QQmlEngine *engine, QJSEngine *)
    {
        return ServiceSingletons::fromRoot(engine, &SystemServices::edit);
    }
};

struct TagStoreSingleton
{
    Q_GADGET
    QML_FOREIGN(TagStore)
    QML_NAMED_ELEMENT(TagStore)
    QML_SINGLETON

public:
    static TagStore *create(QQmlEngine *engine, QJSEngine *)
    {
        return ServiceSingletons::fromRoot(engine, &SystemServices::tags);
    }
};

struct ConfirmCenterSingleton
{
    Q_GADGET
    QML_FOREIGN(ConfirmCenter)
    QML_NAMED_ELEMENT(ConfirmCenter)
    QML_SINGLETON

public:
    static ConfirmCenter *create(QQmlEngine *engine, QJSEngine *)
    {
        return ServiceSingletons::fromRoot(engine, &SystemServices::confirm);
    }
};

struct FolderPickerCenterSingleton
{
    Q_GADGET
    QML_FOREIGN(FolderPickerCenter)
    QML_NAMED_ELEMENT(FolderPickerCenter)
    QML_SINGLETON

public:
    static FolderPickerCenter *create(QQmlEngine *engine, QJSEngine *)
    {
        return ServiceSingletons::fromRoot(engine, &SystemServices::folderPicker);
    }
};

struct ContextMenuCenterSingleton
{
    Q_GADGET
    QML_FOREIGN(ContextMenuCenter)
    QML_NAMED_ELEMENT(ContextMenuCenter)
    QML_SINGLETON

public:
    static ContextMenuCenter *create(QQmlEngine *engine, QJSEngine *)
    {
        return ServiceSingletons::fromRoot(engine, &SystemServices::menus);
    }
};

struct CommandMenusSingleton
{
    Q_GADGET
    QML_FOREIGN(CommandMenuRegistry)
    QML_NAMED_ELEMENT(CommandMenus)
    QML_SINGLETON

public:
    static CommandMenuRegistry *create(QQmlEngine *engine, QJSEngine *)
    {
        return ServiceSingletons::fromRoot(engine, &SystemServices::commandMenus);
    }
};

struct NoWindowDragAreasSingleton
{
    Q_GADGET
    QML_FOREIGN(NoWindowDragAreas)
    QML_NAMED_ELEMENT(NoWindowDragAreas)
    QML_SINGLETON

public:
    static NoWindowDragAreas *create(QQmlEngine *engine, QJSEngine *)
    {
        return ServiceSingletons::fromRoot(engine, &SystemServices::noWindowDragAreas);
    }
};

struct BatteryMonitorSingleton
{
    Q_GADGET
    QML_FOREIGN(BatteryMonitor)
    QML_NAMED_ELEMENT(BatteryMonitor)
    QML_SINGLETON

public:
    static BatteryMonitor *create(QQmlEngine *engine, QJSEngine *)
    {
        return ServiceSingletons::fromRoot(engine, &SystemServices::battery);
    }
};

struct NetworkMonitorSingleton
{
    Q_GADGET
    QML_FOREIGN(NetworkMonitor)
    QML_NAMED_ELEMENT(NetworkMonitor)
    QML_SINGLETON

public:
    static NetworkMonitor *create(QQmlEngine *engine, QJSEngine *)
    {
        return ServiceSingletons::fromRoot(engine, &SystemServices::network);
    }
};

struct WorkSchedulerSingleton
{
    Q_GADGET
    QML_FOREIGN(WorkScheduler)
    QML_NAMED_ELEMENT(WorkScheduler)
    QML_SINGLETON

public:
    static WorkScheduler *create(QQmlEngine *engine, QJSEngine *)
    {
        return ServiceSingletons::fromRoot(engine, &SystemServices::scheduler);
    }
};

struct AppLifecycleSingleton
{
    Q_GADGET
    QML_FOREIGN(AppLifecycle)
    QML_NAMED_ELEMENT(AppLifecycle)
    QML_SINGLETON

public:
    static AppLifecycle *create(QQmlEngine *engine, QJSEngine *)
    {
        return ServiceSingletons::fromRoot(engine, &SystemServices::lifecycle);
    }
};

struct DockStateSingleton
{
    Q_GADGET
    QML_FOREIGN(DockState)
    QML_NAMED_ELEMENT(DockState)
    QML_SINGLETON

public:
    static DockState *create(QQmlEngine *engine, QJSEngine *)
    {
        return ServiceSingletons::fromRoot(engine, &SystemServices::dock);
    }
};

struct PanelCenterSingleton
{
    Q_GADGET
    QML_FOREIGN(PanelCenter)
    QML_NAMED_ELEMENT(PanelCenter)
    QML_SINGLETON

public:
    static PanelCenter *create(QQmlEngine *engine, QJSEngine *)
    {
        return ServiceSingletons::fromRoot(engine, &SystemServices::panels);
    }
};

struct ClockSingleton
{
    Q_GADGET
    QML_FOREIGN(Clock)
    QML_NAMED_ELEMENT(Clock)
    QML_SINGLETON

public:
    static Clock *create(QQmlEngine *engine, QJSEngine *)
    {
        return ServiceSingletons::fromRoot(engine, &SystemServices::clock);
    }
};

struct WifiManagerSingleton
{
    Q_GADGET
    QML_FOREIGN(WifiManager)
    QML_NAMED_ELEMENT(WifiManager)
    QML_SINGLETON

public:
    static WifiManager *create(QQmlEngine *engine, QJSEngine *)
    {
        return ServiceSingletons::fromRoot(engine, &SystemServices::wifi);
    }
};

struct SearchResultsSingleton
{
    Q_GADGET
    QML_FOREIGN(SearchResultsModel)
    QML_NAMED_ELEMENT(SearchResults)
    QML_SINGLETON

public:
    static SearchResultsModel *create(QQmlEngine *engine, QJSEngine *)
    {
        return ServiceSingletons::fromRoot(engine, &SystemServices::search);
    }
};

// Missing until the root's browser started.
struct BrowserSingleton
{
    Q_GADGET
    QML_FOREIGN(BrowserServices)
    QML_NAMED_ELEMENT(Browser)
    QML_SINGLETON

public:
    static BrowserServices *create(QQmlEngine *engine, QJSEngine *)
    {
        SystemServices *root = SystemServices::of(engine);
        BrowserServices *browser = root ? root->browser() : nullptr;
        if (browser)
            QQmlEngine::setObjectOwnership(browser, QQmlEngine::CppOwnership);
        return browser;
    }
};

// One face of the root's localisation per engine, owned by the engine: its lookup functions
// belong to the engine.
struct LocalizationSingleton
{
    Q_GADGET
    QML_FOREIGN(LocalizationQml)
    QML_NAMED_ELEMENT(Localization)
    QML_SINGLETON

public:
    static LocalizationQml *create(QQmlEngine *engine, QJSEngine *);
};
