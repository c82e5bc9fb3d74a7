/*
 * Looks up the media module's entry point once, on first use, and keeps the reader it returns.
 */
#include "Model/Music/Library/SongFileReader.h"

#include "Platform/Media/MediaModule.h"

SongFileReader &SongFileReader::instance()
{
    static SongFileReader *const reader = reinterpret_cast<Entry *>(MediaModule::entry(entryName))();
    return *reader;
}
