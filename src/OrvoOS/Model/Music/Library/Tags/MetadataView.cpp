/*
 * Hands the reading of a song file's tags to the shared SongFileReader.
 */
#include "Model/Music/Library/Tags/MetadataView.h"

#include "Model/Music/Library/SongFileReader.h"

MetadataView MetadataView::readFile(const QString &path)
{
    return SongFileReader::instance().readTags(path);
}
