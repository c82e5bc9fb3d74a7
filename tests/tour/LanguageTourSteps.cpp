/*
 * Builds the tour's steps for one language: the desktop and its menu, several app windows, a file
 * panel and the control center, each pictured in that language. An action brings about a scene,
 * shows tells when it is ready to be pictured, and some steps add a crop. The steps drive one
 * shared window and one set of services, so their order matters: most clear away what the step
 * before left, while the restart question builds on it and explorer-settings answers that
 * question.
 */
#include "SurfaceTourSteps.h"

#include "TourScene.h"
#include "TourSteps.h"

#include "MusicLibraryFixture.h"

#include "App/SystemServices.h"
#include "Apps/Music/Library/LibraryPageModel.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/FilePanel/FolderPickerPanel.h"
#include "Model/Music/App/MusicAdding.h"
#include "Core/Localization/Localization.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/Music/Browse/LibraryBrowser.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Model/Windows/PanelCenter.h"
#include "Platform/AppPaths.h"
#include "Views/MenuBar/MenuBarModel.h"

#include <QQuickItem>
#include <QQuickWindow>

using namespace TourScene;

namespace {

// Shared by the test and the cut in tourPartLanguage, so the two cannot drift apart.
const QString kLanguagePartPrefix = QStringLiteral("language-");

// The system speaks the language, as it does after starting in it.
bool speaks(const QString &code)
{
    return services->localization().code() == code;
}

// Nothing left over from the step before: no menu, overlay, panel or question.
void clearLanguageScene()
{
    // The menu bar is looked up on each call and may not be found.
    if (MenuBarModel *bar = menuBar(window))
        bar->close();
    system().overlays().dismissOverlays();
    services->menus().close();
    services->panels().close();
    services->folderPicker().cancel();
    // This drops the request without answering it. A step that needs an answer given must do so
    // before calling this function.
    services->confirm().setRequest(std::nullopt);
}

// The window at rest is not enough, since its content can arrive or move later. The named item
// stands for that content and must be found, visible and at rest too.
bool languageWindowShows(AppID app, const QString &objectName)
{
    QQuickItem *item = findItem(window, objectName);
    return windowAtRest(window, app) && item && item->isVisible() && Tour::atRest(item);
}

// Gives null until the library item, its page model and the browser exist, so it can be polled
// while Music is still loading.
LibraryBrowser *languageLibraryBrowser()
{
    QQuickItem *library = findItem(window, QStringLiteral("musicLibrary"));
    LibraryPageModel *page = library ? library->findChild<LibraryPageModel *>() : nullptr;
    return page ? page->browser() : nullptr;
}

} // namespace

// "language-de" gives "de"; a part without the prefix gives a null string, which tells the caller
// it is no language part.
QString tourPartLanguage(const QString &part)
{
    return part.startsWith(kLanguagePartPrefix) ? part.mid(kLanguagePartPrefix.size()) : QString();
}

// The steps run after this function has returned, so their lambdas capture the code by value; a
// reference would dangle.
QList<Tour::Step> languageTourSteps(const QString &code)
{
    // For "de" the first step is named "de-desktop", which keeps the names of different languages
    // apart.
    const QString prefix = code + u'-';
    return {
        {
            .name = prefix + QStringLiteral("desktop"),
            // A part of its own starts the system in the language; after other parts the table is
            // swapped in place, and texts made before keep their English.
            .action = [code](Tour &) {
                if (!speaks(code))
                    services->localization().apply({code});
                clearLanguageScene();
                // Other steps, such as host-menu-dark, switch to the dark appearance, so it is set
                // back here for the pictures that follow.
                system().preferences().setDark(false);
                system().windows().goHome();
            },
            .shows = [code] {
                // Windows fold away over some time after goHome, so the desktop counts as shown
                // once Files and Settings are folded.
                return speaks(code) && desktopShown(window) && windowFolded(window, AppID::files)
                    && windowFolded(window, AppID::settings);
            },
        },
        {
            .name = prefix + QStringLiteral("desktop-menu"),
            .action = [](Tour &) {
                rightClick(window, QPointF(420, 240));
                // The menu has to hold its row before the pointer can move onto it; the hover then
                // opens the submenu.
                Tour::waitFor([] { return menuRow(window->contentItem(), QStringLiteral("Appearance")); });
                hover(window, menuRow(window->contentItem(), QStringLiteral("Appearance")));
            },
            .shows = [] {
                // Checking for both rows makes sure the submenu has opened as well as the menu it
                // belongs to.
                return contextMenuOpen(window, QStringLiteral("Appearance"))
                    && contextMenuOpen(window, QStringLiteral("Automatic"));
            },
            .crop = [] { return openMenuFrame(window->contentItem()); },
        },
        {
            .name = prefix + QStringLiteral("files-list"),
            .action = [](Tour &) {
                // Closes the desktop menu that the step before left open.
                clearLanguageScene();
                makeDocuments();
                services->files().view().setViewMode(FilesViewState::ViewMode::list);
                showFolder(AppPaths::documents());
            },
            .shows = [] {
                // The menu of the step before must be gone, and one visible row must exist, so
                // that neither a leftover menu nor a list still empty is pictured.
                return !menuRow(window->contentItem(), QStringLiteral("Appearance")) && filesShows(window, AppPaths::documents())
                    && services->files().view().viewMode() == FilesViewState::ViewMode::list
                    && findItem(window->contentItem(), [](const QQuickItem *item) {
                           return item->objectName() == u"filesListRow" && item->isVisible();
                       });
            },
        },
        {
            .name = prefix + QStringLiteral("language-region"),
            .action = [](Tour &) {
                clearLanguageScene();
                // The page is chosen before the window opens, so Settings need not change pages in
                // view.
                system().pages().setSettingsPage(SettingsPage::languageRegion);
                system().windows().open(AppID::settings);
                // Nothing in this step folds the Files window shown before, so Settings is focused
                // explicitly.
                system().windows().focus(WindowKey::app(AppID::settings));
            },
            .shows = [] { return languageWindowShows(AppID::settings, QStringLiteral("formatsSamples")); },
            .crop = [] { return windowFrame(window, WindowKey::app(AppID::settings)); },
        },
        {
            .name = prefix + QStringLiteral("restart-question"),
            // Adding English after the language asks to restart.
            .action = [code](Tour &) {
                // For "de" the list becomes "de", "en". The scene is not cleared first, so the
                // question appears over what the language-region step left.
                system().preferences().setLanguages({code, QStringLiteral("en")});
                system().preferences().askToRestartForLanguages();
            },
            .shows = [] {
                return services->confirm().hasRequest() && Tour::atRest(findItem(window, QStringLiteral("confirmCard")));
            },
        },
        {
            .name = prefix + QStringLiteral("explorer-settings"),
            .action = [code](Tour &) {
                // The answer comes before clearLanguageScene, which would remove the request and
                // leave nothing to answer. False declines the restart, so the tour can go on.
                services->confirm().answer(false);
                // Takes out the English that the step before added, so the remaining steps run
                // with the language alone.
                system().preferences().setLanguages({code});
                clearLanguageScene();
                system().windows().openExplorerSettings();
            },
            .shows = [] {
                // Besides the window itself, the general pane must be the one showing and its
                // download folder button must have stopped moving.
                QQuickItem *settings = findItem(window, QStringLiteral("explorerSettingsWindow"));
                return !services->confirm().hasRequest() && windowAtRest(window, WindowKey::explorerSettings())
                    && settings && settings->property("pane").toString() == u"general"
                    && Tour::atRest(findItem(window, QStringLiteral("downloadFolderButton")));
            },
            .crop = [] { return windowFrame(window, WindowKey::explorerSettings()); },
        },
        {
            .name = prefix + QStringLiteral("music-library"),
            .action = [](Tour &) {
                clearLanguageScene();
                // The songs must be on disk before the window opens, because a library read
                // earlier would lack them.
                MusicLibraryFixture::write(AppPaths::music().toLocalFile());
                // Music reads its library when it is first shown.
                system().pages().setMusicPage(MusicPage::library);
                system().windows().open(AppID::music);
                // Two separate waits: the player's library fills on its own, while the browser
                // depends on the library page having been created.
                Tour::waitFor([] { return services->music().player().library().size() >= 5; });
                Tour::waitFor([] { return languageLibraryBrowser(); });
                // The waits can run out, so the browser is checked once more before it is used.
                if (LibraryBrowser *browser = languageLibraryBrowser())
                    browser->setMode(QStringLiteral("songs"));
            },
            .shows = [] { return languageWindowShows(AppID::music, QStringLiteral("songList")); },
            .crop = [] { return windowFrame(window, WindowKey::app(AppID::music)); },
        },
        {
            // The longest title a file panel shows, over documents whose kinds are the language's.
            .name = prefix + QStringLiteral("add-music-panel"),
            .action = [](Tour &) {
                clearLanguageScene();
                makeDocuments();
                FolderPickerCenter &picker = services->folderPicker();
                // The callback does nothing: the panel is there to be pictured, and no choice made
                // in it would add music.
                picker.present(MusicAdding::request(picker.defaults(), AppPaths::documents(), [](const QList<QUrl> &) {}));
            },
            .shows = [] {
                const std::optional<WindowKey> key = services->folderPicker().windowKey();
                // The key is tested first because it is dereferenced last. Waiting for loading to
                // end and for at least one row avoids picturing an empty panel.
                return key && pickerPanel() && !pickerPanel()->loading() && pickerPanel()->rows()->rowCount() > 0
                    && windowAtRest(window, *key);
            },
            .crop = [] {
                const std::optional<WindowKey> key = services->folderPicker().windowKey();
                // Without a panel there is no key to look up, and the crop is an empty rectangle.
                return key ? windowFrame(window, *key) : QRectF();
            },
        },
        {
            // Its tiles hold the longest words of a few letters' room.
            .name = prefix + QStringLiteral("control-center"),
            .action = [](Tour &) {
                clearLanguageScene();
                // Folds the windows of earlier steps away, so the control center is pictured over
                // the desktop.
                system().windows().goHome();
                system().overlays().setControlCenterOpen(true);
            },
            .shows = [] {
                QQuickItem *panel = findItem(window, QStringLiteral("controlCenter"));
                // The open flag is what the action sets, so it can hold before anything is drawn.
                // The panel's own appeared property and a status line at rest show that it has
                // finished coming in.
                return system().overlays().controlCenterOpen() && panel && panel->property("appeared").toBool()
                    && Tour::atRest(findItem(panel, [](const QQuickItem *item) { return item->objectName() == u"statusLine"; }));
            },
            .crop = [] { return frameOf(findItem(window, QStringLiteral("controlCenter")), 24); },
        },
    };
}
