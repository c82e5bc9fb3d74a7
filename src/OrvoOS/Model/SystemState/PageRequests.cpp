/*
 * Tracks the page that each app shows and turns page requests into slides. A settings or music
 * switch works out a slide direction, then gives MotionKit::navigate one callback that stores the
 * slide and one that stores the page. Both end in assign, which writes a field and emits its
 * signal only when the value differs. The string setters translate QML values and forward to the
 * typed ones.
 */
#include "Model/SystemState/PageRequests.h"

#include "Model/SystemState/WindowState.h"

// Page switches go through MotionKit::navigate.

PageRequests::PageRequests(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

void PageRequests::setSettingsPage(SettingsPage page)
{
    if (page == m_settingsPageShown)
        return;
    Slide slide = Slide::none;
    // Pages::parent gives an empty optional for a top-level page, which equals no page, so two
    // top-level pages get no slide. From general to about is forward, from about to general is
    // back, and from about to storage is none because the two are siblings.
    if (Pages::parent(page) == m_settingsPageShown)
        slide = Slide::forward;
    else if (Pages::parent(m_settingsPageShown) == page)
        slide = Slide::back;
    // The page is captured by value because the second callback can run after this call has
    // returned.
    MotionKit::navigate(
        slide, [this](Slide s) { setSettingsSlide(s); }, [this, page] { setSettingsPageShown(page); }, this, m_clock);
}

void PageRequests::setMusicPage(MusicPage page)
{
    Slide slide = Slide::none;
    // Asking for Now Playing while it is shown also picks forward here, but the overload called
    // below returns before using it.
    if (page == MusicPage::nowPlaying)
        slide = Slide::forward;
    else if (m_musicPageShown == MusicPage::nowPlaying)
        slide = Slide::back;
    setMusicPage(page, slide);
}

void PageRequests::setMusicPage(MusicPage page, Slide slide)
{
    if (page == m_musicPageShown)
        return;
    // Must run before navigate, while m_musicPageShown still holds the page being left. The
    // equality check above ensures that Now Playing is never stored as its own return page.
    if (page == MusicPage::nowPlaying)
        setMusicReturnPage(m_musicPageShown);
    MotionKit::navigate(
        slide, [this](Slide s) { setMusicSlide(s); }, [this, page] { setMusicPageShown(page); }, this, m_clock);
}

void PageRequests::setSettingsPageShown(SettingsPage page)
{
    assign(m_settingsPageShown, page, &PageRequests::settingsPageShownChanged);
}

void PageRequests::setSettingsSlide(Slide slide)
{
    assign(m_settingsSlide, slide, &PageRequests::settingsSlideChanged);
}

void PageRequests::setMusicPageShown(MusicPage page)
{
    assign(m_musicPageShown, page, &PageRequests::musicPageShownChanged);
}

void PageRequests::setMusicSlide(Slide slide)
{
    assign(m_musicSlide, slide, &PageRequests::musicSlideChanged);
}

void PageRequests::setMusicReturnPage(MusicPage page)
{
    assign(m_musicReturnPage, page, &PageRequests::musicReturnPageChanged);
}

void PageRequests::setMusicOpenAlbum(const std::optional<QString> &album)
{
    assign(m_musicOpenAlbum, album, &PageRequests::musicOpenAlbumChanged);
}

void PageRequests::setMusicOpenArtist(const std::optional<QString> &artist)
{
    assign(m_musicOpenArtist, artist, &PageRequests::musicOpenArtistChanged);
}

void PageRequests::setMusicArtistAllSongs(bool value)
{
    assign(m_musicArtistAllSongs, value, &PageRequests::musicArtistAllSongsChanged);
}

void PageRequests::setMusicOpenPlaylist(const std::optional<QUuid> &playlist)
{
    assign(m_musicOpenPlaylist, playlist, &PageRequests::musicOpenPlaylistChanged);
}

void PageRequests::setStorePage(StorePage page)
{
    assign(m_storePage, page, &PageRequests::storePageChanged);
}

void PageRequests::setExplorerRequest(const QUrl &url)
{
    // Assigning the URL already held emits nothing, so a repeated request for the same place is
    // silent unless the field changed in between.
    assign(m_explorerRequest, url, &PageRequests::explorerRequestChanged);
}

void PageRequests::setExplorerShowFavorites(bool value)
{
    assign(m_explorerShowFavorites, value, &PageRequests::explorerShowFavoritesChanged);
}

// QML forms: a name of no page changes nothing; "" stands for no detail.

void PageRequests::setSettingsPageRaw(const QString &raw)
{
    if (const auto page = Pages::settingsPage(raw))
        setSettingsPage(*page);
}

void PageRequests::setMusicPageRaw(const QString &raw)
{
    if (const auto page = Pages::musicPage(raw))
        setMusicPage(*page);
}

void PageRequests::setMusicPage(const QString &page, const QString &slide)
{
    const auto p = Pages::musicPage(page);
    const auto s = MotionKit::slide(slide);
    // Both names must be known: a valid page with an unknown slide changes nothing.
    if (p && s)
        setMusicPage(*p, *s);
}

void PageRequests::setStorePageRaw(const QString &raw)
{
    if (const auto page = Pages::storePage(raw))
        setStorePage(*page);
}

void PageRequests::setMusicOpenAlbumOrEmpty(const QString &album)
{
    setMusicOpenAlbum(album.isEmpty() ? std::nullopt : std::optional<QString>(album));
}

void PageRequests::setMusicOpenArtistOrEmpty(const QString &artist)
{
    setMusicOpenArtist(artist.isEmpty() ? std::nullopt : std::optional<QString>(artist));
}

QString PageRequests::musicOpenPlaylistOrEmpty() const
{
    return m_musicOpenPlaylist ? m_musicOpenPlaylist->toString(QUuid::WithoutBraces) : QString();
}

void PageRequests::setMusicOpenPlaylistOrEmpty(const QString &playlist)
{
    // Malformed text parses to a null id, so it closes the open playlist just as "" does, whereas
    // an unknown page name is ignored.
    const QUuid id = QUuid::fromString(playlist);
    setMusicOpenPlaylist(id.isNull() ? std::nullopt : std::optional<QUuid>(id));
}

void PageRequests::setDraggedTab(const std::optional<DraggedTab> &tab)
{
    assign(m_draggedTab, tab, &PageRequests::draggedTabChanged);
}

void PageRequests::setDraggedTab(const QString &title, const QPointF &point)
{
    setDraggedTab(DraggedTab{title, point});
}

void PageRequests::clearDraggedTab()
{
    setDraggedTab(std::nullopt);
}

void PageRequests::setTabDragging(bool value)
{
    assign(m_tabDragging, value, &PageRequests::tabDraggingChanged);
}

void PageRequests::setDesktopSelection(const std::optional<QRectF> &rect)
{
    // assign is not used here because QRectF's own == is approximate and could swallow a tiny
    // change. Comparing has_value first also guarantees that both optionals hold a rectangle when
    // they are dereferenced.
    const bool same = rect.has_value() == m_desktopSelection.has_value()
        && (!rect || exactlyEqual(*rect, *m_desktopSelection));
    if (same)
        return;
    m_desktopSelection = rect;
    Q_EMIT desktopSelectionChanged();
}

void PageRequests::setDesktopSelectionOrEmpty(const QRectF &rect)
{
    // QRectF::isEmpty is true for any width or height of zero or less, so a rectangle of 0 by 40
    // clears the selection too.
    setDesktopSelection(rect.isEmpty() ? std::nullopt : std::optional<QRectF>(rect));
}

#include "moc_PageRequests.cpp"
