#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Where the loaded song was when the player last saved it: stored as JSON data
// {"trackID": text, "seconds": number} under kKey in the user's defaults.
struct MusicPlaybackPosition
{
    static constexpr const char *kKey = "music.playbackPosition";

    QString trackID;
    double seconds = 0;

    // Empty when the time is not finite, since JSON cannot hold it.
    QByteArray encoded() const;
    // Absent for data that is not such an object.
    static std::optional<MusicPlaybackPosition> decoded(const QByteArray &data);
};
