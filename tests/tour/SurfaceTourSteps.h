#pragma once

#include "Tour.h"

class Clock;
class TourClock;

// The steps of each surface, in the order the tour takes them. A surface's first steps put the
// system into the state they picture; later ones may build on the steps before them.

// The boot screen midway, then the desktop light and dark.
QList<Tour::Step> bootTourSteps();
// The Dock, an icon dragged along it, an icon's menu and the Trash once it holds something.
QList<Tour::Step> dockTourSteps();
// The menu bar over the desktop.
QList<Tour::Step> menuBarTourSteps();
// Files: both disks, selections in both views, a drop target, menus, Get Info, Quick Look, tags,
// renaming, a deep path, search results, an empty folder and one that went away.
// The clock is held while a file rests on a folder, so that the folder is pictured before it springs.
QList<Tour::Step> filesTourSteps(TourClock &clock);
// Settings cascaded over Files, Files in front.
QList<Tour::Step> windowTourSteps();
// The bar's system, app, File and Window menus over two windows.
QList<Tour::Step> barMenuTourSteps();
// The tiling panel, a window snapped left, two side by side and full screen.
QList<Tour::Step> tilingTourSteps();
// A banner over the windows.
QList<Tour::Step> bannerTourSteps();
// The host menu with the system's submenu, light and dark.
QList<Tour::Step> hostMenuTourSteps();
// A confirmation over the desktop and an About box.
QList<Tour::Step> dialogTourSteps();
// The desktop's menu and a file's menu with every kind of row.
QList<Tour::Step> contextMenuTourSteps();
// The file panel opening and saving, light and dark.
QList<Tour::Step> filePanelTourSteps();
// Icons on the desktop, light and dark.
QList<Tour::Step> desktopIconTourSteps();
// The widgets panel, dark and light.
QList<Tour::Step> widgetsTourSteps();
// The clipboard panel, light and dark.
QList<Tour::Step> clipboardTourSteps();
// Search: the app grid, a calculation and results.
QList<Tour::Step> searchTourSteps();
// Control Center, dark and light.
QList<Tour::Step> controlCenterTourSteps();
// The Wi-Fi menu with a password field open, light and dark.
QList<Tour::Step> wifiMenuTourSteps();
// The browser's settings window on two panes, dark and light.
QList<Tour::Step> explorerSettingsTourSteps();
// The Text Editor: a rich letter with a list and the ruler, light and dark; two tabs, one edited;
// the text colour menu; a plain-text file; the question before untitled text goes.
QList<Tour::Step> textEditTourSteps();
// Music's window: the empty library, Home with its featured song, the song details panel.
QList<Tour::Step> musicAppTourSteps();

// Music's Library: the empty library, the songs with three selected, the song menu with Add to
// Playlist, the removal dialog, each mode, and the album, artist and playlist pages (a rename in
// progress), light and dark.
QList<Tour::Step> musicLibraryTourSteps();

// Music underneath: Search's song rows with covers, light and dark; the Dock's Music menu and dot
// while a song plays, light and dark.
QList<Tour::Step> musicTourSteps();
// Settings: the sidebar searched, then each pane of the shell, light and dark.
QList<Tour::Step> settingsTourSteps();
// Settings' Wallpaper (with a photo), Appearance, Notifications, Desktop & Dock, Accessibility,
// Sound, Ringtone, Date & Time, Language & Region (with the restart row) and
// Orvo + panes, light and dark.
QList<Tour::Step> settingsPanesTourSteps();
// The album background alone, over a light and a dark cover.
QList<Tour::Step> musicBackgroundTourSteps();
// The lyrics view alone over a dark backing: a line mid-wipe with translations, a gap with its
// dots and untimed lyrics, each light and dark.
QList<Tour::Step> lyricsTourSteps();
// Music's Now Playing: lyrics with a line mid-wipe and translations, a gap with its dots, Up Next,
// the song details and the narrow page, light and dark.
QList<Tour::Step> nowPlayingTourSteps();
// What the online lookups bring to Music, from the tour's loopback services: artists with photos
// and stars, an artist page under its wide picture, an album with its found cover; light and dark.
QList<Tour::Step> musicLookupTourSteps();
// Points the lookups' artist pictures and album search at the tour's loopback services, in the
// defaults file the system is about to read.
void presetTourMusicLookups(const QString &defaultsPath, Clock &clock);
// The software update: the restart countdown's window, the alert, the Software Update pane with an
// update available, downloading and failed, the beta sheet and up to date; light and dark.
QList<Tour::Step> updateTourSteps();
// The store's four pages, light and dark.
QList<Tour::Step> storeTourSteps();
// The system in the language of the code: the desktop, its menu, Files listed, the Language and
// Region pane, the restart question, the browser's settings and Music's songs.
QList<Tour::Step> languageTourSteps(const QString &code);
