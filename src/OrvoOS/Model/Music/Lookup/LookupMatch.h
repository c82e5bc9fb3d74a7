#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace MusicLookup {

// One identification: the song as a catalogue writes it.
struct Match
{
    QString title;
    QString artist;
    std::optional<QString> album;
    std::optional<QString> albumArtist;
    std::optional<QUrl> artworkURL;
    std::optional<double> length;

    bool operator==(const Match &) const = default;
};

// What a catalogue said: nothing when no request got an answer (try again later); otherwise the
// match, or none when nothing fitted.
struct Answered
{
    std::optional<Match> match;

    bool operator==(const Answered &) const = default;
};
using Identification = std::optional<Answered>;

// An address a service handed us, kept only when it is http or https.
std::optional<QUrl> webAddress(const QString &text);

} // namespace MusicLookup
