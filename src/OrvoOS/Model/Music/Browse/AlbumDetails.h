#pragma once

#include "Core/Regional/FormatLocale.h"

#include <QString>

struct Album;

// The album header's line of details: the song count with the total length ("12 songs, 48 min"),
// then the first song's audio quality ("Lossless", "Hi-Res Lossless" or its codec), joined by
// " · ". The length is left out when the songs have none; the quality when the first song has none.
QString albumDetails(const Album &album, const FormatLocale &locale);
// The total length in the locale's short units: hours and minutes from an hour up, else minutes.
QString albumLength(double seconds, const FormatLocale &locale);
