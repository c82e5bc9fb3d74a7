/*
 * Lets QML call the lyrics layout code with plain numbers, strings and maps: the functions build
 * the small structs that code expects and return plain values. Nothing about a line or a view is
 * kept between calls, so the caller passes in the time, style and width it draws with.
 */
#include "Apps/Music/Lyrics/LyricsLook.h"

#include "Core/Clock/Clock.h"
#include "Model/Music/Lyrics/LyricLineLayout.h"
#include "Model/Music/Lyrics/LyricsRowStyle.h"
#include "Model/Music/Lyrics/WaitingDots.h"
#include "Model/Music/Lyrics/WritersLine.h"

#include <QDateTime>

double LyricsLook::fontSize(double width)
{
    return LyricsRowStyle::fontSize(width);
}

double LyricsLook::referenceSeconds(Clock *clock)
{
    if (!clock)
        return 0;
    // Worked out once, on the first call. The subtraction is done in whole milliseconds before the
    // division, so a clock 1500 ms past the reference gives 1.5.
    static const qint64 reference = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    return double(clock->now().toMSecsSinceEpoch() - reference) / 1000;
}

double LyricsLook::waitingDotOpacity(int index, double seconds, const QVariantMap &style, bool reduceMotion)
{
    WaitingDotsStyle dots;
    // A key missing from the style keeps the default of WaitingDotsStyle; a value that is present
    // but cannot be converted to a number becomes 0.
    dots.period = style.value(QStringLiteral("period"), dots.period).toDouble();
    dots.phaseStep = style.value(QStringLiteral("phaseStep"), dots.phaseStep).toDouble();
    dots.glow = style.value(QStringLiteral("glow"), dots.glow).toDouble();
    dots.dim = style.value(QStringLiteral("dim"), dots.dim).toDouble();
    dots.bright = style.value(QStringLiteral("bright"), dots.bright).toDouble();
    return dots.opacity(index, seconds, reduceMotion);
}

QString LyricsLook::writersLine(const QString &label, const QStringList &names, const QString &languageCode)
{
    // The names are joined first and escaped as one string, so the separators are escaped with
    // them.
    return QStringLiteral("<b>") + label.toHtmlEscaped() + QStringLiteral("</b> ")
           + WritersLine::join(names, languageCode).toHtmlEscaped();
}

double LyricsLook::wordFill(double start, double end, double time)
{
    return LyricLineLayout::wordFill({QString(), start, end}, time);
}

double LyricsLook::pieceFill(double from, double to, double progress)
{
    return LyricLineLayout::pieceFill({QString(), from, to}, progress);
}

QVariantMap LyricsLook::wipe(double fill, double width)
{
    const LyricLineLayout::Wipe wipe = LyricLineLayout::wipe(fill, width);
    return {{QStringLiteral("edge"), wipe.edge}, {QStringLiteral("soft"), wipe.soft}};
}
