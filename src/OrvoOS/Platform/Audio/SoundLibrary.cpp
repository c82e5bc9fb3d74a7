/*
 * Fetches the module's library through its entry point once and keeps it.
 */
#include "Platform/Audio/SoundLibrary.h"

#include "Platform/Media/MediaModule.h"

SoundLibrary &SoundLibrary::instance()
{
    static SoundLibrary *const library = reinterpret_cast<Entry *>(MediaModule::entry(entryName))();
    return *library;
}
