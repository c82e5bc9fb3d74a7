#pragma once

#include <QString>

// A name as the library compares it: Traditional Chinese made Simplified, case, diacritics and
// width folded away, and every character that is not a letter, a mark or a digit removed. So
// "Ｂｅｙｏｎｃé!", "beyonce" and "BEYONCÉ" are one name.
QString foldedName(const QString &name);
