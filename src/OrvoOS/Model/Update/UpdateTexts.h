#pragma once

#include <QString>

#include <optional>

// The texts the update's window and pane show for a moment of the update, through the look-up.
namespace UpdateTexts {

enum class Moment { idle, checking, upToDate, available, downloading, verifying, installing, failed };

// Bytes as the file style writes them ("512 bytes", "3.4 MB").
QString byteCount(qint64 bytes);
// "About 5 seconds remaining": rounded to the nearest second, at least 1, in one unit.
QString remaining(double seconds);
// What has arrived, " of " the size once it is known, and the time left when there is an estimate.
QString detail(qint64 received, qint64 expected, std::optional<double> secondsLeft);
// The window's title; a running countdown comes first. name is "OrvoOS <version> (Build <n>)".
QString progressTitle(Moment moment, bool counting, const QString &name);
// The window's text below its title (the download's detail while downloading).
QString progressBody(Moment moment, std::optional<int> restartIn, const QString &failure, const QString &detail);
// The pane's status line; empty when idle.
QString statusLine(Moment moment, const QString &availableVersion, qint64 received, qint64 expected,
                   const QString &failure);
// The short state beside the General pane's Software Update row: the status line, without the
// download's figures and with "Up to date" for the moment nothing is newer; empty when idle.
QString summary(Moment moment, const QString &availableVersion, const QString &failure);

} // namespace UpdateTexts
