/*
 * Builds the panel's lines from what was found about a song. Details go through append, which
 * drops empty values, so missing text and empty name lists need no test of their own, while
 * optional dates and numbers are tested before they are formatted. The order of the calls is the
 * order of the rows.
 */
#include "Model/Music/App/SongInfoRows.h"

#include "Core/Localization/Localization.h"
#include "Core/Localization/PlaybackTime.h"
#include "Core/Regional/IcuText.h"

#include <unicode/datefmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace SongInfoRows {

namespace {

void append(QList<Row> &rows, const QString &label, const QString &value)
{
    if (!value.isEmpty())
        rows.append(Row{label, value});
}

QString joined(const QStringList &names)
{
    // An empty list gives an empty string, which the callers take as no row.
    return names.join(QStringLiteral(", "));
}

// The long date style, which names no weekday ("March 5, 2024"). A day has no time zone: it is
// written as midday in GMT, so no zone moves it.
QString longDate(const QDate &date, const FormatLocale &locale)
{
    // The factory hands over ownership, hence the unique_ptr. It can give null, and the empty text
    // returned then makes append leave the row out.
    std::unique_ptr<icu::DateFormat> formatter(icu::DateFormat::createDateInstance(icu::DateFormat::kLong, locale.icuLocale()));
    if (!formatter)
        return {};
    // A new formatter uses the system's default zone. At UTC+13, midday GMT would already read as
    // 01:00 on the next day.
    formatter->setTimeZone(*icu::TimeZone::getGMT());
    icu::UnicodeString text;
    // UDate counts milliseconds since 1970 in a double, the same unit and origin as
    // toMSecsSinceEpoch.
    formatter->format(UDate(QDateTime(date, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch()), text);
    return fromIcu(text);
}

} // namespace

QList<Row> details(const SongInfo &info, const FormatLocale &locale)
{
    QList<Row> rows;
    append(rows, L(QStringLiteral("Album")), info.album.value_or(QString()));
    append(rows, L(QStringLiteral("Genre")), info.genre.value_or(QString()));
    if (info.releaseDate)
        append(rows, L(QStringLiteral("Released")), longDate(*info.releaseDate, locale));
    if (info.trackNumber) {
        // The casts match the 64-bit %lld placeholders. Track 3 of a known 12 reads "3 of 12"
        // before translation; without a count it is just "3".
        append(rows, L(QStringLiteral("Track")),
               info.trackCount ? LF(QStringLiteral("%lld of %lld"), {qlonglong(*info.trackNumber), qlonglong(*info.trackCount)})
                               : QString::number(*info.trackNumber));
    }
    if (info.duration)
        append(rows, L(QStringLiteral("Length")), PlaybackTime::format(*info.duration, locale));
    append(rows, L(QStringLiteral("Written by")), joined(info.writers));
    append(rows, L(QStringLiteral("Composed by")), joined(info.composers));
    append(rows, L(QStringLiteral("Lyrics by")), joined(info.lyricists));
    append(rows, L(QStringLiteral("Produced by")), joined(info.producers));
    append(rows, L(QStringLiteral("Style")), joined(info.styles));
    append(rows, L(QStringLiteral("Label")), joined(info.labels));
    append(rows, L(QStringLiteral("Country")), info.country.value_or(QString()));
    return rows;
}

QList<Row> credits(const SongInfo &info)
{
    QList<Row> rows;
    for (const SongCredit &credit : info.credits) {
        // The joined text is tested rather than the list, so a credit holding one empty name is
        // dropped too.
        const QString names = joined(credit.names);
        if (!names.isEmpty())
            rows.append(Row{credit.role, names});
    }
    return rows;
}

} // namespace SongInfoRows
