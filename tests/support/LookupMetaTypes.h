#pragma once

#include "Model/Music/Lookup/CatalogText.h"
#include "Model/Music/Lookup/LookupMatch.h"

#include <QMetaType>

// Test tables carry identifications; one declaration, since test classes are compiled together.
Q_DECLARE_METATYPE(MusicLookup::Identification)
Q_DECLARE_METATYPE(std::optional<MusicLookup::Match>)
Q_DECLARE_METATYPE(MusicLookup::FileNameGuess)
