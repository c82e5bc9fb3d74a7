/*
 * Turns the update's moment, byte counts and time estimate into localized text. The functions keep
 * no state: each text follows from the arguments and the look-up. byteCount and remaining are the
 * building blocks, detail joins them for the window, and summary falls back on statusLine for what
 * it doesn't word itself.
 */
#include "Model/Update/UpdateTexts.h"

#include "Core/Localization/Localization.h"

#include <cmath>

namespace UpdateTexts {

// The unit is chosen before rounding, so a value just under a limit keeps the smaller unit:
// 999,999 bytes read "1000 KB", 1,000,000 read "1.0 MB".
QString byteCount(qint64 bytes)
{
    // Decimal units: kilobytes whole, megabytes to a tenth, larger to a hundredth.
    if (bytes < 1000)
        return LF(QStringLiteral("%lld bytes"), {bytes});
    if (bytes < 1000 * 1000)
        return LF(QStringLiteral("%lld KB"), {qint64(std::round(double(bytes) / 1000))});
    if (bytes < 1000 * 1000 * 1000)
        return LF(QStringLiteral("%.1f MB"), {double(bytes) / 1e6});
    return LF(QStringLiteral("%.2f GB"), {double(bytes) / 1e9});
}

QString remaining(double seconds)
{
    // Rounding comes before the choice of unit: 0.2 becomes 1 second, and 59.6 becomes 60 and so
    // reads "About 1 minute". seconds must be finite, as the cast is undefined otherwise.
    const qint64 whole = std::max<qint64>(1, qint64(std::round(seconds)));
    if (whole < 60)
        return whole == 1 ? L(QStringLiteral("About 1 second remaining"))
                          : LF(QStringLiteral("About %lld seconds remaining"), {whole});
    if (whole < 3600) {
        // 89 seconds give 1 minute and 90 give 2. From 3570 to 3599 the text says 60 minutes,
        // since hours start at 3600.
        const qint64 minutes = qint64(std::round(double(whole) / 60));
        return minutes == 1 ? L(QStringLiteral("About 1 minute remaining"))
                            : LF(QStringLiteral("About %lld minutes remaining"), {minutes});
    }
    // Hours round to the nearest as well: 5399 seconds read as 1 hour, 5400 as 2.
    const qint64 hours = qint64(std::round(double(whole) / 3600));
    return hours == 1 ? L(QStringLiteral("About 1 hour remaining"))
                      : LF(QStringLiteral("About %lld hours remaining"), {hours});
}

QString detail(qint64 received, qint64 expected, std::optional<double> secondsLeft)
{
    // An expected size below 1 means it isn't known. With 1,500,000 of 3,400,000 bytes and 5
    // seconds left, the result is "1.5 MB of 3.4 MB — About 5 seconds remaining".
    QString text = expected < 1 ? byteCount(received)
                                : LF(QStringLiteral("%@ of %@"), {byteCount(received), byteCount(expected)});
    if (secondsLeft)
        text += QStringLiteral(" — ") + remaining(*secondsLeft);
    return text;
}

QString progressTitle(Moment moment, bool counting, const QString &name)
{
    if (counting)
        return L(QStringLiteral("The update is ready"));
    switch (moment) {
    case Moment::failed:
        return L(QStringLiteral("The update couldn’t be installed"));
    case Moment::verifying:
        return L(QStringLiteral("Verifying update…"));
    case Moment::installing:
        return L(QStringLiteral("Installing update…"));
    case Moment::downloading:
        return LF(QStringLiteral("Downloading %@…"), {name});
    // Listed one by one rather than under a default, so the compiler can warn when a new Moment
    // has no case here.
    case Moment::idle:
    case Moment::checking:
    case Moment::upToDate:
    case Moment::available:
        break;
    }
    return L(QStringLiteral("Update stopped"));
}

QString progressBody(Moment moment, std::optional<int> restartIn, const QString &failure, const QString &detail)
{
    // Tests whether a countdown exists, not its value, so 0 seconds still shows the countdown text
    // whatever the moment is.
    if (restartIn)
        return LF(QStringLiteral("OrvoOS will restart in %lld seconds to finish installing. Your windows will close."),
                  {qint64(*restartIn)});
    switch (moment) {
    case Moment::failed:
        return failure;
    case Moment::verifying:
        return L(QStringLiteral("Checking that the download is intact…"));
    case Moment::installing:
        return L(QStringLiteral("OrvoOS will restart in the new version."));
    case Moment::downloading:
        return detail;
    case Moment::idle:
    case Moment::checking:
    case Moment::upToDate:
    case Moment::available:
        break;
    }
    return L(QStringLiteral("The update was stopped. You can install it later from Settings › General › Software Update."));
}

QString statusLine(Moment moment, const QString &availableVersion, qint64 received, qint64 expected,
                   const QString &failure)
{
    switch (moment) {
    case Moment::idle:
        return {};
    case Moment::checking:
        return L(QStringLiteral("Checking for updates…"));
    case Moment::upToDate:
        return L(QStringLiteral("OrvoOS is up to date"));
    case Moment::available:
        return LF(QStringLiteral("OrvoOS %@ is available"), {availableVersion});
    case Moment::downloading:
        return expected < 1 ? L(QStringLiteral("Downloading update…"))
                            : LF(QStringLiteral("Downloading update… %@ of %@"), {byteCount(received), byteCount(expected)});
    case Moment::verifying:
        return L(QStringLiteral("Verifying update…"));
    case Moment::installing:
        return L(QStringLiteral("Installing update…"));
    case Moment::failed:
        return failure;
    }
    // Reached only by a value outside the enum, since each case above returns.
    return {};
}

QString summary(Moment moment, const QString &availableVersion, const QString &failure)
{
    switch (moment) {
    case Moment::upToDate:
        return L(QStringLiteral("Up to date"));
    case Moment::downloading:
        return L(QStringLiteral("Downloading update…"));
    default:
        // The zero sizes are never shown: statusLine reads them only while downloading, which is
        // handled above.
        return statusLine(moment, availableVersion, 0, 0, failure);
    }
}

} // namespace UpdateTexts
