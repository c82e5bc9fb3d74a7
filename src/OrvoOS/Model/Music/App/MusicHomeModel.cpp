/*
 * Keeps a copy of the featured song and whether it is the loaded one, for the views to read. A
 * change of the loaded song or of the library runs update(), which chooses again and signals when
 * something shown differs; the buttons then act on the stored copy.
 */
#include "Model/Music/App/MusicHomeModel.h"

#include "Model/Music/App/FeaturedSong.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Music/Player/PlayerLibrary.h"

MusicHomeModel::MusicHomeModel(MusicPlayer &player, PlayerLibrary &library, QObject *parent)
    : QObject(parent), m_player(player)
{
    connect(&player, &MusicPlayer::currentChanged, this, &MusicHomeModel::update);
    connect(&library, &PlayerLibrary::libraryRevisionChanged, this, &MusicHomeModel::update);
    // Fills the model at once, so the first reader does not have to wait for a player or library
    // signal.
    update();
}

bool MusicHomeModel::loaded() const
{
    return m_loaded;
}

QString MusicHomeModel::qualityLine() const
{
    return m_featured ? FeaturedSong::qualityLine(m_featured->audioQuality) : QString();
}

void MusicHomeModel::playOrPause()
{
    if (!m_featured)
        return;
    if (m_loaded)
        m_player.togglePlay();
    else
        m_player.play(*m_featured);
}

void MusicHomeModel::startIfIdle()
{
    // A loaded song is left as it is, playing or paused, so opening the page never pauses or
    // replaces it.
    if (m_featured && !m_player.hasTrack())
        m_player.play(*m_featured);
}

void MusicHomeModel::update()
{
    const std::optional<Track> next = FeaturedSong::choose(m_player.current(), m_player.library());
    // With a song loaded, choose returns that song and this is true; with the library's first song
    // standing in, there is no current one and it is false.
    const bool loaded = next && m_player.current() && *m_player.current() == *next;
    // A re-read song keeps its id but may carry new tags: compare the shown fields too.
    const auto shown = [](const std::optional<Track> &t) {
        return t ? QStringList{t->id, t->title, t->artist, t->album, t->artwork,
                               FeaturedSong::qualityLine(t->audioQuality), QString::number(t->length)}
                 : QStringList();
    };
    if (shown(next) == shown(m_featured) && loaded == m_loaded)
        return;
    // Both members are set before the signal, because one signal serves all the properties and its
    // listeners read them back straight away.
    m_featured = next;
    m_loaded = loaded;
    Q_EMIT featuredChanged();
}

QVariantMap MusicHomeModel::featuredMap() const
{
    if (!m_featured)
        return {};
    return {{QStringLiteral("id"), m_featured->id},
            {QStringLiteral("title"), m_featured->title},
            {QStringLiteral("artist"), m_featured->artist},
            {QStringLiteral("album"), m_featured->album},
            {QStringLiteral("artwork"), m_featured->artwork},
            {QStringLiteral("length"), m_featured->length}};
}

#include "moc_MusicHomeModel.cpp"
