/*
 * Turns playback positions into minutes and seconds through ICU's numeric measure format, or a
 * plain pattern when ICU fails. The overloads without a locale take the engine's format locale and
 * pass it to the static ones. The raw position is first clamped to the duration, and the remaining
 * time and fraction are worked out from that shown value.
 */
#include "Core/Localization/PlaybackTime.h"

#include "Core/Localization/Localization.h"
#include "Core/Qml/EngineServices.h"
#include "Core/Regional/IcuText.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>

namespace {

// Building a formatter loads locale data; a playing song asks for a new text every second.
icu::MeasureFormat *formatterFor(const FormatLocale &locale)
{
    // One formatter per thread needs no lock. The returned pointer holds only until a call on the
    // same thread brings another locale.
    thread_local FormatLocale cachedLocale;
    thread_local std::unique_ptr<icu::MeasureFormat> cached;
    if (!cached || !(cachedLocale == locale)) {
        UErrorCode status = U_ZERO_ERROR;
        auto formatter = std::make_unique<icu::MeasureFormat>(locale.icuLocale(), UMEASFMT_WIDTH_NUMERIC, status);
        // A failed build leaves null, so the caller uses its plain pattern and the next call tries
        // again.
        cached = U_SUCCESS(status) ? std::move(formatter) : nullptr;
        cachedLocale = locale;
    }
    return cached.get();
}

} // namespace

FormatLocale PlaybackTime::formatLocale() const
{
    const Localization *localization = engineService<Localization>(this);
    return localization ? localization->formatLocale() : FormatLocale::host();
}

QString PlaybackTime::format(double seconds) const
{
    return format(seconds, formatLocale());
}

QString PlaybackTime::format(double seconds, const FormatLocale &locale)
{
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    // Counted in doubles: a huge length must not overflow an integer.
    const double whole = std::floor(seconds);
    // Minutes are not split into hours: 3725.8 gives whole 3725, minutes 62 and rest 5.
    const double minutes = std::floor(whole / 60);
    const double rest = whole - minutes * 60;
    if (icu::MeasureFormat *formatter = formatterFor(locale)) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Measure measures[2] = {
            icu::Measure(icu::Formattable(minutes), icu::MeasureUnit::createMinute(status), status),
            icu::Measure(icu::Formattable(rest), icu::MeasureUnit::createSecond(status), status)};
        icu::UnicodeString text;
        icu::FieldPosition position(icu::FieldPosition::DONT_CARE);
        formatter->formatMeasures(measures, 2, text, position, status);
        if (U_SUCCESS(status))
            return fromIcu(text);
    }
    // Seconds are padded to two digits, so 2 and 5 read "2:05".
    return QStringLiteral("%1:%2").arg(minutes, 0, 'f', 0).arg(rest, 2, 'f', 0, QLatin1Char('0'));
}

QString PlaybackTime::remaining(double shown, double duration) const
{
    return remaining(shown, duration, formatLocale());
}

QString PlaybackTime::remaining(double shown, double duration, const FormatLocale &locale)
{
    // Uses the true minus sign, U+2212. 50 of 185 leaves 135, or 2:15; a negative difference is
    // formatted as zero.
    return QChar(0x2212) + format(duration - shown, locale);
}

double PlaybackTime::shown(double position, double duration)
{
    // Written as !(duration > 0) so that a NaN duration also gives 0; clamp needs an upper bound
    // not below 0.
    if (std::isnan(position) || !(duration > 0))
        return 0;
    return std::clamp(position, 0.0, duration);
}

double PlaybackTime::fraction(double shown, double duration)
{
    return duration > 0 ? std::clamp(shown / duration, 0.0, 1.0) : 0;
}

#include "moc_PlaybackTime.cpp"
