/*
 * Turns a playback position into compact JSON and back, checking only the shape and types of what
 * it reads, so callers must cope with an unknown song or a time out of range.
 */
#include "Model/Music/Player/MusicPlaybackPosition.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

QByteArray MusicPlaybackPosition::encoded() const
{
    if (!std::isfinite(seconds))
        return {};
    const QJsonObject object{{QStringLiteral("trackID"), trackID}, {QStringLiteral("seconds"), seconds}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<MusicPlaybackPosition> MusicPlaybackPosition::decoded(const QByteArray &data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue id = object.value(QStringLiteral("trackID"));
    const QJsonValue seconds = object.value(QStringLiteral("seconds"));
    // A missing key reads as undefined and fails its type test, so half a position is refused
    // whole.
    if (!id.isString() || !seconds.isDouble())
        return std::nullopt;
    return MusicPlaybackPosition{id.toString(), seconds.toDouble()};
}
