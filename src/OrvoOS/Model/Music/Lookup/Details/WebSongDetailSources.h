#pragma once

#include "Model/Music/Lookup/SongDetailSources.h"

#include <QJsonObject>

#include <optional>

class MusicWeb;

// A song's details from the iTunes catalogue (through the store's rate gate), MusicBrainz (a token
// of its gate before every request, and 1.1 s between a lookup's requests) and Discogs. Only 200
// answers count; ids from answers are used only in their expected forms, and links only when
// http or https. Blocking; for workers.
class WebSongDetailSources final : public SongDetailSources
{
public:
    explicit WebSongDetailSources(MusicWeb &web);

    std::optional<SongInfo> itunes(const QString &title, const QString &artist, const CancelFlag &cancel = {}) override;
    std::optional<Credits> musicBrainz(const QString &title, const QString &artist, const CancelFlag &cancel = {}) override;
    std::optional<DiscogsResult> discogs(const QString &title, const QString &artist, const CancelFlag &cancel = {}) override;

    // How well a catalogue entry fits the song, -110 to 150: the title equal (100), beginning
    // (40) or containing (20) the song's, 60 less for a version word only the entry has, then 50
    // more or less for the artists' containment either way. 0 without a title.
    static int matchScore(const std::optional<QString> &candidateTitle, const QString &title,
                          const std::optional<QString> &candidateArtist, const QString &artist);

private:
    // One request each; none when it failed or answered other than 200 with JSON.
    std::optional<QJsonObject> mb(const QString &path, const QList<QPair<QString, QString>> &items, const CancelFlag &cancel);
    std::optional<QJsonObject> discogsGet(const QString &path, const QList<QPair<QString, QString>> &items,
                                          const CancelFlag &cancel);

    MusicWeb &m_web;
};
