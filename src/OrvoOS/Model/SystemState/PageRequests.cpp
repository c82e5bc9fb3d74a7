#include "Model/SystemState/SystemState.h"

// Apps never call each other: a component writes a page or a request here and opens the app,
// which reads it when its window shows. Page switches go through MotionKit::navigate.

void SystemState::setSettingsPage(SettingsPage page)
{
    if (page == m_settingsPageShown)
        return;
    Slide slide = Slide::none;
    if (Pages::parent(page) == m_settingsPageShown)
        slide = Slide::forward;
    else if (Pages::parent(m_settingsPageShown) == page)
        slide = Slide::back;
    MotionKit::navigate(
        slide, [this](Slide s) { setSettingsSlide(s); }, [this, page] { setSettingsPageShown(page); }, this, m_clock);
}

void SystemState::setMusicPage(MusicPage page)
{
    Slide slide = Slide::none;
    if (page == MusicPage::nowPlaying)
        slide = Slide::forward;
    else if (m_musicPageShown == MusicPage::nowPlaying)
        slide = Slide::back;
    setMusicPage(page, slide);
}

void SystemState::setMusicPage(MusicPage page, Slide slide)
{
    if (page == m_musicPageShown)
        return;
    if (page == MusicPage::nowPlaying)
        setMusicReturnPage(m_musicPageShown);
    MotionKit::navigate(
        slide, [this](Slide s) { setMusicSlide(s); }, [this, page] { setMusicPageShown(page); }, this, m_clock);
}

void SystemState::setSettingsPageShown(SettingsPage page)
{
    assign(m_settingsPageShown, page, &SystemState::settingsPageShownChanged);
}

void SystemState::setSettingsSlide(Slide slide)
{
    assign(m_settingsSlide, slide, &SystemState::settingsSlideChanged);
}

void SystemState::setMusicPageShown(MusicPage page)
{
    assign(m_musicPageShown, page, &SystemState::musicPageShownChanged);
}

void SystemState::setMusicSlide(Slide slide)
{
    assign(m_musicSlide, slide, &SystemState::musicSlideChanged);
}

void SystemState::setMusicReturnPage(MusicPage page)
{
    assign(m_musicReturnPage, page, &SystemState::musicReturnPageChanged);
}

void SystemState::setMusicOpenAlbum(const std::optional<QString> &album)
{
    assign(m_musicOpenAlbum, album, &SystemState::musicOpenAlbumChanged);
}

void SystemState::setMusicOpenArtist(const std::optional<QString> &artist)
{
    assign(m_musicOpenArtist, artist, &SystemState::musicOpenArtistChanged);
}

void SystemState::setMusicArtistAllSongs(bool value)
{
    assign(m_musicArtistAllSongs, value, &SystemState::musicArtistAllSongsChanged);
}

void SystemState::setMusicOpenPlaylist(const std::optional<QUuid> &playlist)
{
    assign(m_musicOpenPlaylist, playlist, &SystemState::musicOpenPlaylistChanged);
}

void SystemState::setStorePage(StorePage page)
{
    assign(m_storePage, page, &SystemState::storePageChanged);
}

void SystemState::setExplorerRequest(const QUrl &url)
{
    assign(m_explorerRequest, url, &SystemState::explorerRequestChanged);
}

void SystemState::setExplorerShowFavorites(bool value)
{
    assign(m_explorerShowFavorites, value, &SystemState::explorerShowFavoritesChanged);
}

// QML forms: a name of no page changes nothing; "" stands for no detail.

void SystemState::setSettingsPageRaw(const QString &raw)
{
    if (const auto page = Pages::settingsPage(raw))
        setSettingsPage(*page);
}

void SystemState::setMusicPageRaw(const QString &raw)
{
    if (const auto page = Pages::musicPage(raw))
        setMusicPage(*page);
}

void SystemState::setMusicPage(const QString &page, const QString &slide)
{
    const auto p = Pages::musicPage(page);
    const auto s = MotionKit::slide(slide);
    if (p && s)
        setMusicPage(*p, *s);
}

void SystemState::setStorePageRaw(const QString &raw)
{
    if (const auto page = Pages::storePage(raw))
        setStorePage(*page);
}

void SystemState::setMusicOpenAlbumOrEmpty(const QString &album)
{
    setMusicOpenAlbum(album.isEmpty() ? std::nullopt : std::optional<QString>(album));
}

void SystemState::setMusicOpenArtistOrEmpty(const QString &artist)
{
    setMusicOpenArtist(artist.isEmpty() ? std::nullopt : std::optional<QString>(artist));
}

QString SystemState::musicOpenPlaylistOrEmpty() const
{
    return m_musicOpenPlaylist ? m_musicOpenPlaylist->toString(QUuid::WithoutBraces) : QString();
}

void SystemState::setMusicOpenPlaylistOrEmpty(const QString &playlist)
{
    const QUuid id = QUuid::fromString(playlist);
    setMusicOpenPlaylist(id.isNull() ? std::nullopt : std::optional<QUuid>(id));
}
