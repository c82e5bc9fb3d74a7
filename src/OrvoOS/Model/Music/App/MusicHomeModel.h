#pragma once

#include "Model/Music/Library/Track.h"

#include <QObject>
#include <QVariantMap>

#include <optional>

class MusicPlayer;
class PlayerLibrary;

// The song Music's Home page and sidebar card put forward (the loaded one, else the library's
// first) and what its buttons do. Follows the loaded song and every library change. Main thread.
class MusicHomeModel : public QObject
{
    Q_OBJECT
    // The featured song's id, title, artist, album, artwork and length (seconds, 0 when unknown,
    // for the times before the player has loaded it); empty when there is none.
    Q_PROPERTY(QVariantMap featured READ featuredMap NOTIFY featuredChanged)
    Q_PROPERTY(bool hasFeatured READ hasFeatured NOTIFY featuredChanged)
    // The featured song is the loaded one.
    Q_PROPERTY(bool loaded READ loaded NOTIFY featuredChanged)
    Q_PROPERTY(QString qualityLine READ qualityLine NOTIFY featuredChanged)

public:
    // Both outlive the model.
    MusicHomeModel(MusicPlayer &player, PlayerLibrary &library, QObject *parent = nullptr);

    const std::optional<Track> &featured() const { return m_featured; }
    bool hasFeatured() const { return m_featured.has_value(); }
    bool loaded() const;
    QString qualityLine() const;

    // Play and Pause: the loaded song toggles; another starts within the queue or the library.
    Q_INVOKABLE void playOrPause();
    // Before Now Playing opens: starts the featured song when nothing is loaded at all.
    Q_INVOKABLE void startIfIdle();

Q_SIGNALS:
    void featuredChanged();

private:
    void update();
    QVariantMap featuredMap() const;

    MusicPlayer &m_player;
    std::optional<Track> m_featured;
    bool m_loaded = false;
};
