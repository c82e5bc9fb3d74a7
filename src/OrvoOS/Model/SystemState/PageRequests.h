/*
 * Declares an observable store in which values are read through getters, changed through setters
 * and announced by signals. C++ works with enums and optionals, while QML sees strings and plain
 * rectangles through the Raw and OrEmpty accessors. The setters that write the shown pages and
 * slides directly are private, so outside callers have to go through the switching methods and
 * cannot skip the slide.
 */
#pragma once

#include "Core/Clock/Clock.h"
#include "Model/SystemState/Pages.h"
#include "Model/SystemState/WindowLayouts.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QUrl>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The pages the apps show and the requests between apps and the desktop. Apps never call each
// other: a component writes a page or a request here and opens the app, which reads it when its
// window shows. Page switches slide ("forward", "back", "none"): assigning settingsPage or
// musicPage switches with the slide rule, and a sliding change lands on a later turn of the
// clock, after the slide has been taken up.
class PageRequests : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(QString settingsPage READ settingsPageRaw WRITE setSettingsPageRaw NOTIFY settingsPageShownChanged)
    Q_PROPERTY(QString settingsSlide READ settingsSlideRaw NOTIFY settingsSlideChanged)
    Q_PROPERTY(QString musicPage READ musicPageRaw WRITE setMusicPageRaw NOTIFY musicPageShownChanged)
    Q_PROPERTY(QString musicSlide READ musicSlideRaw NOTIFY musicSlideChanged)
    Q_PROPERTY(QString musicReturnPage READ musicReturnPageRaw NOTIFY musicReturnPageChanged)
    // Empty stands for none.
    Q_PROPERTY(QString musicOpenAlbum READ musicOpenAlbumOrEmpty WRITE setMusicOpenAlbumOrEmpty NOTIFY musicOpenAlbumChanged)
    Q_PROPERTY(QString musicOpenArtist READ musicOpenArtistOrEmpty WRITE setMusicOpenArtistOrEmpty NOTIFY musicOpenArtistChanged)
    Q_PROPERTY(bool musicArtistAllSongs READ musicArtistAllSongs WRITE setMusicArtistAllSongs NOTIFY musicArtistAllSongsChanged)
    Q_PROPERTY(QString musicOpenPlaylist READ musicOpenPlaylistOrEmpty WRITE setMusicOpenPlaylistOrEmpty NOTIFY musicOpenPlaylistChanged)
    Q_PROPERTY(QString storePage READ storePageRaw WRITE setStorePageRaw NOTIFY storePageChanged)

    Q_PROPERTY(QUrl explorerRequest READ explorerRequest WRITE setExplorerRequest NOTIFY explorerRequestChanged)
    Q_PROPERTY(bool explorerShowFavorites READ explorerShowFavorites WRITE setExplorerShowFavorites NOTIFY explorerShowFavoritesChanged)
    Q_PROPERTY(bool tabDragging READ tabDragging WRITE setTabDragging NOTIFY tabDraggingChanged)
    Q_PROPERTY(bool hasDraggedTab READ hasDraggedTab NOTIFY draggedTabChanged)
    Q_PROPERTY(QString draggedTabTitle READ draggedTabTitle NOTIFY draggedTabChanged)
    Q_PROPERTY(QPointF draggedTabPoint READ draggedTabPoint NOTIFY draggedTabChanged)
    // An empty rectangle stands for no selection.
    Q_PROPERTY(QRectF desktopSelection READ desktopSelectionOrEmpty WRITE setDesktopSelectionOrEmpty NOTIFY desktopSelectionChanged)

public:
    // Deferred page changes run on the clock.
    explicit PageRequests(Clock &clock, QObject *parent = nullptr);

    // Straight after a sliding switch this still gives the old page, until the deferred change
    // lands.
    SettingsPage settingsPage() const { return m_settingsPageShown; }
    // Sub-page to parent slides back, parent to sub-page forward, anything else switches at once.
    void setSettingsPage(SettingsPage page);
    // Only the callback handed to MotionKit::navigate writes this, so it has no public setter.
    Slide settingsSlide() const { return m_settingsSlide; }
    MusicPage musicPage() const { return m_musicPageShown; }
    // Now Playing slides forward, leaving it slides back, other changes switch at once.
    void setMusicPage(MusicPage page);
    // Switches Music's page with the given slide; opening Now Playing remembers the page to return to.
    void setMusicPage(MusicPage page, Slide slide);
    // The one overload QML can call by name, since the enum overloads are not invokable. It lets a
    // caller override the slide rule, for example with "library" and "none".
    Q_INVOKABLE void setMusicPage(const QString &page, const QString &slide);
    Slide musicSlide() const { return m_musicSlide; }
    // The page that was showing when Now Playing was last opened. It starts as library, but
    // opening Now Playing from the initial home page makes it home.
    MusicPage musicReturnPage() const { return m_musicReturnPage; }
    // Album, artist and playlist are independent: opening or clearing one leaves the other two as
    // they were.
    std::optional<QString> musicOpenAlbum() const { return m_musicOpenAlbum; }
    void setMusicOpenAlbum(const std::optional<QString> &album);
    std::optional<QString> musicOpenArtist() const { return m_musicOpenArtist; }
    void setMusicOpenArtist(const std::optional<QString> &artist);
    // Kept apart from the open artist, so clearing the artist does not reset this flag.
    bool musicArtistAllSongs() const { return m_musicArtistAllSongs; }
    void setMusicArtistAllSongs(bool value);
    std::optional<QUuid> musicOpenPlaylist() const { return m_musicOpenPlaylist; }
    void setMusicOpenPlaylist(const std::optional<QUuid> &playlist);
    // Store pages switch at once and have no slide of their own.
    StorePage storePage() const { return m_storePage; }
    void setStorePage(StorePage page);

    QUrl explorerRequest() const { return m_explorerRequest; }
    void setExplorerRequest(const QUrl &url);
    bool explorerShowFavorites() const { return m_explorerShowFavorites; }
    void setExplorerShowFavorites(bool value);
    // Independent of draggedTab: clearDraggedTab leaves this flag as it is, and setting the flag
    // creates no tab.
    bool tabDragging() const { return m_tabDragging; }
    void setTabDragging(bool value);
    // Title and point are held as one value, so they change together under a single signal.
    std::optional<DraggedTab> draggedTab() const { return m_draggedTab; }
    void setDraggedTab(const std::optional<DraggedTab> &tab);
    Q_INVOKABLE void setDraggedTab(const QString &title, const QPointF &point);
    Q_INVOKABLE void clearDraggedTab();
    // Needed to tell a missing tab from one with an empty title at (0, 0), because the two getters
    // below return the same values for both.
    bool hasDraggedTab() const { return m_draggedTab.has_value(); }
    QString draggedTabTitle() const { return m_draggedTab ? m_draggedTab->title : QString(); }
    QPointF draggedTabPoint() const { return m_draggedTab ? m_draggedTab->point : QPointF(); }
    std::optional<QRectF> desktopSelection() const { return m_desktopSelection; }
    void setDesktopSelection(const std::optional<QRectF> &rect);
    // With no selection this gives a 0 by 0 rectangle, which the setter below turns back into
    // none, so reading and writing back is lossless for that case.
    QRectF desktopSelectionOrEmpty() const { return m_desktopSelection.value_or(QRectF()); }
    void setDesktopSelectionOrEmpty(const QRectF &rect);

Q_SIGNALS:
    // Emitted when the page has actually changed, which for a sliding switch is later than the
    // call that asked for it.
    void settingsPageShownChanged();
    void settingsSlideChanged();
    void musicPageShownChanged();
    void musicSlideChanged();
    void musicReturnPageChanged();
    void musicOpenAlbumChanged();
    void musicOpenArtistChanged();
    void musicArtistAllSongsChanged();
    void musicOpenPlaylistChanged();
    void storePageChanged();
    void explorerRequestChanged();
    void explorerShowFavoritesChanged();
    void tabDraggingChanged();
    // Serves three properties at once. A drag that only moves the point therefore also notifies
    // bindings on the title and on hasDraggedTab.
    void draggedTabChanged();
    void desktopSelectionChanged();

private:
    // Field and value must have exactly the same type T, which is why callers pass whole optionals
    // instead of bare values. An equal value returns early, so handlers that write back what they
    // read do not cause another round of signals.
    template <typename T, typename Signal>
    void assign(T &field, const T &value, Signal signal)
    {
        if (field == value)
            return;
        // The field is written before the signal, so a handler that reads the getter sees the new
        // value.
        field = value;
        Q_EMIT(this->*signal)();
    }
    // Stores the page without choosing a slide. It is the final step of setSettingsPage, run by
    // navigate.
    void setSettingsPageShown(SettingsPage page);
    void setSettingsSlide(Slide slide);
    void setMusicPageShown(MusicPage page);
    void setMusicSlide(Slide slide);
    void setMusicReturnPage(MusicPage page);
    QString settingsPageRaw() const { return Pages::rawValue(m_settingsPageShown); }
    void setSettingsPageRaw(const QString &raw);
    QString settingsSlideRaw() const { return MotionKit::rawValue(m_settingsSlide); }
    QString musicPageRaw() const { return Pages::rawValue(m_musicPageShown); }
    void setMusicPageRaw(const QString &raw);
    QString musicSlideRaw() const { return MotionKit::rawValue(m_musicSlide); }
    QString musicReturnPageRaw() const { return Pages::rawValue(m_musicReturnPage); }
    QString musicOpenAlbumOrEmpty() const { return m_musicOpenAlbum.value_or(QString()); }
    void setMusicOpenAlbumOrEmpty(const QString &album);
    QString musicOpenArtistOrEmpty() const { return m_musicOpenArtist.value_or(QString()); }
    void setMusicOpenArtistOrEmpty(const QString &artist);
    QString musicOpenPlaylistOrEmpty() const;
    void setMusicOpenPlaylistOrEmpty(const QString &playlist);
    QString storePageRaw() const { return Pages::rawValue(m_storePage); }
    void setStorePageRaw(const QString &raw);

    // Held by reference and not owned, so the clock must outlive this object.
    Clock &m_clock;
    SettingsPage m_settingsPageShown = SettingsPage::general;
    Slide m_settingsSlide = Slide::none;
    MusicPage m_musicPageShown = MusicPage::home;
    Slide m_musicSlide = Slide::none;
    MusicPage m_musicReturnPage = MusicPage::library;
    // The three optionals for album, artist and playlist start empty, meaning that no detail is
    // open.
    std::optional<QString> m_musicOpenAlbum;
    std::optional<QString> m_musicOpenArtist;
    bool m_musicArtistAllSongs = false;
    std::optional<QUuid> m_musicOpenPlaylist;
    StorePage m_storePage = StorePage::applications;
    QUrl m_explorerRequest;
    bool m_explorerShowFavorites = false;
    bool m_tabDragging = false;
    std::optional<DraggedTab> m_draggedTab;
    // Absent means no selection. The typed setter stores a rectangle as given, even an empty one;
    // only the OrEmpty setter turns empty into absent.
    std::optional<QRectF> m_desktopSelection;
};
