#pragma once

#include "Model/Music/Library/Tags/MetadataView.h"

namespace TagLib {
class IOStream;
}

// MetadataView's reading, with TagLib.

// The tags of a stream; empty lists for anything it doesn't know.
MetadataView readTags(TagLib::IOStream &stream);
// As MetadataView::readFile.
MetadataView readTagFile(const QString &path);
