/*
 * Connects C++ services to the names QML uses for them. When QML needs one of these singletons for
 * an engine, it calls the wrapper's static create with that engine, and the wrapper finds an
 * existing object or returns null. The wrappers hold no state, so engines with different roots can
 * get different objects under the same name. Most services are found by their C++ type through
 * published; the music ones and the localisation declare create here and define it in the source
 * file, because they go through the root or make an object.
 */
#pragma once

#include "Core/Clock/Clock.h"
#include "Core/Localization/LocalizationQml.h"
#include "Core/Qml/EngineServices.h"
#include "Core/WorkScheduler/WorkScheduler.h"
#include "Kit/Controls/NoWindowDragAreas.h"
#include "Kit/NowPlaying/ArtworkTint.h"
#include "Model/Clipboard/ClipboardHistory.h"
#include "Model/Desktop/DesktopFolder.h"
#include "Model/Edit/EditCommands.h"
#include "Model/Account/CalderwickID.h"
#include "Model/Account/CloudSync.h"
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
#include "Model/Music/App/ArtworkDetails.h"
#include "Model/Music/App/MusicAdding.h"
#include "Model/Music/App/MusicHomeModel.h"
#include "Model/Music/App/NowPlayingModel.h"
#include "Model/Music/Browse/LibraryBrowsing.h"
#include "Model/Music/Lookup/SongInfoStore.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Music/Player/MusicSession.h"
#include "Model/Music/Player/PlayerLevels.h"
#include "Model/Music/Player/PlayerLibrary.h"
#include "Model/Search/SearchResultsModel.h"
#include "Model/Settings/StorageMeasure.h"
#include "Model/Store/AppStore.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Tags/TagStore.h"
#include "Model/Update/SoftwareUpdate.h"
#include "Model/Update/UpdateAlert.h"
#include "Model/Update/UpdateProgressPanel.h"
#include "Model/TextEdit/TextEditModel.h"
#include "Model/Weather/WeatherModel.h"
#include "Model/Wifi/WifiManager.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Model/Windows/PanelCenter.h"
#include "Platform/AppLifecycle.h"
#include "Views/Dock/DockState.h"

#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

// The QML singletons of the services: each hands out the instance published to the engine's
// services by the composition root attached to it, so the services' own headers need not know the
// root. An engine without services gets no instance, and QML reports the singleton as missing.

namespace ServiceSingletons {

// The lookup goes by the C++ type alone, and the QML name plays no part in it. FilesViewState, for
// instance, is what has to be published for QML to see FilesView. Null comes back in two cases:
// the engine has no services attached, or the services hold no instance of T. Nothing is created
// here, so a service must be published before QML first asks for its singleton.
template <typename T>
T *published(QQmlEngine *engine)
{
    const EngineServices *services = EngineServices::of(engine);
    // The null check comes first because an engine may exist without a composition root; such an
    // engine can still load the module, as long as its QML does without these singletons.
    return services ? services->service<T>() : nullptr;
}

} // namespace ServiceSingletons

// The QML singleton QmlName over the published Service. moc expands it, so the type registration
// sees a wrapper declared in full.
#define ORVO_SERVICE_SINGLETON(Service, QmlName)                                                    \
    struct QmlName##Singleton                                                                       \
    {                                                                                               \
        Q_GADGET                                                                                    \
        QML_FOREIGN(Service)                                                                        \
        QML_NAMED_ELEMENT(QmlName)                                                                  \
        QML_SINGLETON                                                                               \
                                                                                                    \
    public:                                                                                         \
        static Service *create(QQmlEngine *engine, QJSEngine *)                                     \
        {                                                                                           \
            return ServiceSingletons::published<Service>(engine);                                   \
        }                                                                                           \
    };

// The first argument is the C++ class and the second the name written in QML. They often match but
// need not: SearchResultsModel is SearchResults, PlayerLibrary is MusicLibrary and
// CommandMenuRegistry is CommandMenus. Changing the second argument breaks the QML files that use
// the name. It also forms the struct's name, as in SearchResultsSingleton, so it must be unique
// across this list and the music list further down. The class must be complete here, which is why
// its header is included above.
ORVO_SERVICE_SINGLETON(SystemState, SystemState)
ORVO_SERVICE_SINGLETON(FilesModel, FilesModel)
ORVO_SERVICE_SINGLETON(FilesViewState, FilesView)
ORVO_SERVICE_SINGLETON(FileOperations, FileOperations)
ORVO_SERVICE_SINGLETON(DesktopFolder, DesktopFolder)
ORVO_SERVICE_SINGLETON(ClipboardHistory, ClipboardHistory)
ORVO_SERVICE_SINGLETON(WeatherModel, WeatherModel)
ORVO_SERVICE_SINGLETON(EditCommands, EditCommands)
ORVO_SERVICE_SINGLETON(TagStore, TagStore)
ORVO_SERVICE_SINGLETON(TextEditModel, TextEditModel)
ORVO_SERVICE_SINGLETON(ConfirmCenter, ConfirmCenter)
ORVO_SERVICE_SINGLETON(FolderPickerCenter, FolderPickerCenter)
ORVO_SERVICE_SINGLETON(ContextMenuCenter, ContextMenuCenter)
ORVO_SERVICE_SINGLETON(CommandMenuRegistry, CommandMenus)
ORVO_SERVICE_SINGLETON(NoWindowDragAreas, NoWindowDragAreas)
ORVO_SERVICE_SINGLETON(BatteryMonitor, BatteryMonitor)
ORVO_SERVICE_SINGLETON(NetworkMonitor, NetworkMonitor)
ORVO_SERVICE_SINGLETON(WorkScheduler, WorkScheduler)
ORVO_SERVICE_SINGLETON(AppLifecycle, AppLifecycle)
ORVO_SERVICE_SINGLETON(DockState, DockState)
ORVO_SERVICE_SINGLETON(PanelCenter, PanelCenter)
ORVO_SERVICE_SINGLETON(Clock, Clock)
ORVO_SERVICE_SINGLETON(WifiManager, WifiManager)
ORVO_SERVICE_SINGLETON(SearchResultsModel, SearchResults)
ORVO_SERVICE_SINGLETON(MusicPlayer, MusicPlayer)
ORVO_SERVICE_SINGLETON(PlayerLibrary, MusicLibrary)
ORVO_SERVICE_SINGLETON(MusicSession, MusicSession)
ORVO_SERVICE_SINGLETON(StorageMeasure, StorageMeasure)
ORVO_SERVICE_SINGLETON(CalderwickID, CalderwickID)
ORVO_SERVICE_SINGLETON(CloudSync, CloudSync)
ORVO_SERVICE_SINGLETON(SoftwareUpdate, SoftwareUpdate)
ORVO_SERVICE_SINGLETON(UpdateAlert, UpdateAlert)
ORVO_SERVICE_SINGLETON(UpdateProgressPanel, UpdateProgressPanel)
ORVO_SERVICE_SINGLETON(PlayerLevels, MusicLevels)
ORVO_SERVICE_SINGLETON(ArtworkTint, ArtworkTint)
ORVO_SERVICE_SINGLETON(AppStore, AppStore)
// Missing until the root's browser started.
ORVO_SERVICE_SINGLETON(BrowserServices, Browser)

// The Music window's services, which the music area makes and keeps: found through the engine's
// root, not published one by one.
#define ORVO_MUSIC_SINGLETON(Service, QmlName)                                                      \
    struct QmlName##Singleton                                                                       \
    {                                                                                               \
        Q_GADGET                                                                                    \
        QML_FOREIGN(Service)                                                                        \
        QML_NAMED_ELEMENT(QmlName)                                                                  \
        QML_SINGLETON                                                                               \
                                                                                                    \
    public:                                                                                         \
        static Service *create(QQmlEngine *engine, QJSEngine *);                                    \
    };

ORVO_MUSIC_SINGLETON(MusicHomeModel, MusicHomeState)
ORVO_MUSIC_SINGLETON(MusicAdding, MusicAdding)
ORVO_MUSIC_SINGLETON(ArtworkDetails, ArtworkDetails)
ORVO_MUSIC_SINGLETON(SongInfoStore, SongInfoStore)
ORVO_MUSIC_SINGLETON(LibraryBrowsing, MusicBrowsing)
ORVO_MUSIC_SINGLETON(NowPlayingModel, NowPlayingModel)

// One face of the root's localisation per engine, owned by the engine: its lookup functions
// belong to the engine.
struct LocalizationSingleton
{
    // Q_GADGET lets moc read the QML macros that follow, and it leaves the access at private, so
    // create needs the public label below. The QML name Localization stands for the
    // LocalizationQml face, not for the C++ class Localization behind it.
    Q_GADGET
    QML_FOREIGN(LocalizationQml)
    QML_NAMED_ELEMENT(Localization)
    QML_SINGLETON

public:
    // QML's singleton registration looks for a static create with exactly these two parameters, so
    // the second stays in the signature although it is unused. Unlike the wrappers above, this one
    // hands out a new object, which is why it can belong to the engine while the localisation
    // behind it stays with the root.
    static LocalizationQml *create(QQmlEngine *engine, QJSEngine *);
};
