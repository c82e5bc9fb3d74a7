/*
 * Supplies the QML singletons that need more than a plain lookup: a localisation object made for
 * the asking engine, and the music services reached through the system root.
 */
#include "App/ServiceSingletons.h"

#include "App/SystemServices.h"
#include "Core/Localization/Localization.h"

// Each call makes a new object bound to this engine, or returns null when the engine has no
// localisation service.
LocalizationQml *LocalizationSingleton::create(QQmlEngine *engine, QJSEngine *)
{
    const EngineServices *services = EngineServices::of(engine);
    Localization *localization = services ? services->service<Localization>() : nullptr;
    return localization ? new LocalizationQml(*localization, *engine) : nullptr;
}

namespace {

// The type is deduced from the member function passed in, so each create below only names its
// accessor.
template <typename T>
T *musicService(QQmlEngine *engine, T &(MusicServices::*member)() const)
{
    SystemServices *root = SystemServices::of(engine);
    if (!root)
        return nullptr;
    T *service = &(root->music().*member)();
    // QML would otherwise take ownership of what create returns and delete a service that the
    // music area still owns.
    QQmlEngine::setObjectOwnership(service, QQmlEngine::CppOwnership);
    return service;
}

} // namespace

MusicHomeModel *MusicHomeStateSingleton::create(QQmlEngine *engine, QJSEngine *)
{
    return musicService(engine, &MusicServices::home);
}

MusicAdding *MusicAddingSingleton::create(QQmlEngine *engine, QJSEngine *)
{
    return musicService(engine, &MusicServices::adding);
}

ArtworkDetails *ArtworkDetailsSingleton::create(QQmlEngine *engine, QJSEngine *)
{
    return musicService(engine, &MusicServices::artworkDetails);
}

SongInfoStore *SongInfoStoreSingleton::create(QQmlEngine *engine, QJSEngine *)
{
    return musicService(engine, &MusicServices::songInfo);
}

LibraryBrowsing *MusicBrowsingSingleton::create(QQmlEngine *engine, QJSEngine *)
{
    return musicService(engine, &MusicServices::browsing);
}

NowPlayingModel *NowPlayingModelSingleton::create(QQmlEngine *engine, QJSEngine *)
{
    return musicService(engine, &MusicServices::nowPlaying);
}

#include "moc_ServiceSingletons.cpp"
