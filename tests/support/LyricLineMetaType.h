#pragma once

#include "Model/Music/Lyrics/LyricLine.h"

#include <QMetaType>

// Declared once for every test that puts lyric lines in a table.
Q_DECLARE_METATYPE(LyricLine)
