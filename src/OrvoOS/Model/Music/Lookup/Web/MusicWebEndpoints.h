#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

class UserDefaults;

// Where the music lookups send their requests, who they say they are, and the keys some services
// want. Bases end without a slash; callers append the paths. Tests point every base at a loopback
// server. Keys come from the build (ORVO_DISCOGS_KEY, ORVO_DISCOGS_SECRET, ORVO_AUDIODB_KEY as
// compile definitions) or from the settings, never from the sources: without its key a source
// answers as failed.
struct MusicWebEndpoints
{
    QUrl storeSearch;
    QUrl musicBrainz;
    QUrl coverArtArchive;
    QUrl discogs;
    QUrl deezer;
    QUrl audioDB;
    QUrl lrclib;
    QUrl netease;
    // The raw files of the word-timed lyrics database.
    QUrl wordTimedLyrics;
    QUrl translation;

    // A web address of whoever runs the system, for the services' operators.
    QString contact;
    QString discogsKey;
    QString discogsSecret;
    QString audioDBKey;

    // The public hosts and the build's keys.
    static MusicWebEndpoints standard();
    // standard(), then any member the settings dictionary "music.lookupServices" names: the
    // member's name as key, a text as value.
    static MusicWebEndpoints fromSettings(const UserDefaults &defaults);

    // "OrvoOS-Music/1.0 ( <contact> )".
    QByteArray userAgent() const;
    // The address base + path, or nothing when the base is not set or not sendable.
    static std::optional<QUrl> address(const QUrl &base, const QString &path);

    // Whether an address may be sent to: http or https, and while confined a loopback host.
    static bool sendable(const QUrl &url);
    // From now on, for the rest of the process, only loopback addresses are sendable. Test
    // programs call it first, so a fixture that forgets a base sends nothing outside.
    static void confineToLoopback();
};
