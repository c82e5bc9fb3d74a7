/*
 * Builds the text line that describes an album: the track lengths are summed, cut down to whole
 * minutes and worded by ICU, then joined with the song count and the audio quality of the first
 * track. Nothing is kept between calls.
 */
#include "Model/Music/Browse/AlbumDetails.h"

#include "Core/Localization/Localization.h"
#include "Core/Regional/IcuText.h"
#include "Model/Music/Browse/LibraryGroups.h"

#include <cmath>
#include <vector>

#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>

QString albumLength(double seconds, const FormatLocale &locale)
{
    // The empty string tells albumDetails to leave the length out.
    if (!std::isfinite(seconds) || seconds <= 0)
        return {};
    // Seconds are dropped, not rounded: 7384.6 gives 2 hours and floor(184 / 60) = 3 minutes,
    // while 45 gives 0 minutes, which is still shown.
    const double whole = std::floor(seconds);
    const double hours = whole >= 3600 ? std::floor(whole / 3600) : 0;
    const double minutes = std::floor((whole - hours * 3600) / 60);
    UErrorCode status = U_ZERO_ERROR;
    icu::MeasureFormat formatter(locale.icuLocale(), UMEASFMT_WIDTH_SHORT, status);
    std::vector<icu::Measure> measures;
    if (hours > 0)
        measures.emplace_back(icu::Formattable(hours), icu::MeasureUnit::createHour(status), status);
    // An exact number of hours drops its zero minutes, as "2 hr".
    if (hours == 0 || minutes > 0)
        measures.emplace_back(icu::Formattable(minutes), icu::MeasureUnit::createMinute(status), status);
    icu::UnicodeString text;
    icu::FieldPosition position(icu::FieldPosition::DONT_CARE);
    formatter.formatMeasures(measures.data(), int32_t(measures.size()), text, position, status);
    // ICU calls do nothing once status holds an error, so one check at the end covers them all.
    return U_SUCCESS(status) ? fromIcu(text) : QString();
}

QString albumDetails(const Album &album, const FormatLocale &locale)
{
    const qsizetype n = album.tracks.size();
    QString count = n == 1 ? L(QStringLiteral("1 song")) : LF(QStringLiteral("%lld songs"), {n});
    double total = 0;
    for (const Track &track : album.tracks) {
        // A track without a usable length still counts as a song, but cannot turn the total into
        // NaN.
        if (std::isfinite(track.length) && track.length > 0)
            total += track.length;
    }
    if (const QString length = albumLength(total, locale); !length.isEmpty())
        count += QStringLiteral(", ") + length;
    QStringList parts{count};
    if (!album.tracks.isEmpty() && album.tracks.constFirst().audioQuality) {
        const AudioQuality &quality = *album.tracks.constFirst().audioQuality;
        // Lossless at 44100 or 48000 stays "Lossless"; 96000 becomes "Hi-Res Lossless".
        const QString key = quality.lossless ? (quality.sampleRate > 48000 ? QStringLiteral("Hi-Res Lossless")
                                                                            : QStringLiteral("Lossless"))
                                             : quality.codec;
        parts.append(L(key));
    }
    return parts.join(QStringLiteral(" · "));
}
