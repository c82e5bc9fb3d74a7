/*
 * Reads the wallpaper preferences of a SystemState for a QML pane and writes the pane's picks back
 * to them. No choice is cached here: the getters read the preferences afresh through choiceOf and
 * leave the deciding to WallpaperChoices, and choiceChanged makes bindings read again. A write is
 * not announced by the method that makes it; the preferences' own change signals, connected in
 * setSystem, come back as choiceChanged. Until a system is set, the getters answer for an empty
 * choice and picks, additions and removals do nothing.
 */
#include "Apps/Settings/Wallpaper/WallpaperPaneModel.h"

#include "Apps/Settings/Wallpaper/WallpaperChoices.h"
#include "Core/Localization/Localization.h"
#include "Core/Properties/AssignChanged.h"
#include "Model/FilePanel/FilePanel.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/AppPaths.h"

namespace {

WallpaperChoices::Choice choiceOf(const SystemState *system)
{
    if (!system)
        return {};
    const WallpaperPreferences *wallpaper = system->preferences().wallpaper();
    return {wallpaper->photoWallpaper(), wallpaper->fixedWallpaper()};
}

} // namespace

WallpaperPaneModel::WallpaperPaneModel(QObject *parent) : QObject(parent)
{
    // The photo in use that fails, or comes back, changes what the card says.
    const auto photoChanged = [this](const QString &path) {
        // With no photo in use the optional is empty and equals no path, so other photos' failures
        // pass unannounced.
        if (choiceOf(m_system).photo == path)
            Q_EMIT choiceChanged();
    };
    connect(&PhotoWallpapers::Failures::instance(), &PhotoWallpapers::Failures::failed, this, photoChanged);
    connect(&PhotoWallpapers::Failures::instance(), &PhotoWallpapers::Failures::recovered, this, photoChanged);
}

void WallpaperPaneModel::setSystem(SystemState *system)
{
    if (m_system == system)
        return;
    // Without this the former system's changes would still emit choiceChanged here. The QPointer
    // is null if that system is already destroyed, and then there is nothing to disconnect.
    if (m_system)
        m_system->preferences().wallpaper()->disconnect(this);
    m_system = system;
    if (system) {
        WallpaperPreferences *wallpaper = system->preferences().wallpaper();
        connect(wallpaper, &WallpaperPreferences::photoWallpaperChanged, this, &WallpaperPaneModel::choiceChanged);
        connect(wallpaper, &WallpaperPreferences::fixedWallpaperChanged, this, &WallpaperPaneModel::choiceChanged);
    }
    Q_EMIT systemChanged();
    // The new system may hold another choice, and its preferences send no signal merely for being
    // attached.
    Q_EMIT choiceChanged();
}

void WallpaperPaneModel::setFolderPicker(FolderPickerCenter *picker)
{
    if (assignChanged(m_picker, picker))
        Q_EMIT folderPickerChanged();
}

QString WallpaperPaneModel::mode() const
{
    return WallpaperChoices::rawValue(WallpaperChoices::mode(choiceOf(m_system)));
}

QString WallpaperPaneModel::modeTitle(const QString &option)
{
    return WallpaperChoices::modeTitle(option);
}

QStringList WallpaperPaneModel::pickerOptions() const
{
    return WallpaperChoices::pickerOptions(WallpaperChoices::mode(choiceOf(m_system)));
}

bool WallpaperPaneModel::photoInUse() const
{
    return choiceOf(m_system).photo.has_value();
}

QString WallpaperPaneModel::title() const
{
    return WallpaperChoices::title(choiceOf(m_system));
}

QString WallpaperPaneModel::description() const
{
    const WallpaperChoices::Choice choice = choiceOf(m_system);
    return WallpaperChoices::description(choice, choice.photo ? PhotoWallpapers::problemOf(*choice.photo) : std::nullopt);
}

void WallpaperPaneModel::pick(int still, const QString &photo)
{
    if (!m_system)
        return;
    // Zero and below become no still, an empty path no photo: pick(11, "") asks for still 11,
    // pick(0, path) for the photo alone.
    const std::optional<int> stillChoice = still > 0 ? std::optional<int>(still) : std::nullopt;
    const std::optional<QString> photoChoice = photo.isEmpty() ? std::nullopt : std::optional<QString>(photo);
    WallpaperPreferences *wallpaper = m_system->preferences().wallpaper();
    const WallpaperChoices::Choice next = WallpaperChoices::pick(choiceOf(m_system), stillChoice, photoChoice);
    wallpaper->setPhotoWallpaper(next.photo);
    // Beside a photo, a still of 0 only means that none was given, so the stored still is left
    // unwritten.
    if (!photoChoice)
        wallpaper->setFixedWallpaper(next.still);
}

void WallpaperPaneModel::chooseMode(const QString &option)
{
    const std::optional<WallpaperChoices::Mode> mode = WallpaperChoices::modeFromRaw(option);
    if (!mode)
        return;
    // The optional is tested, not its number: the dynamic wallpaper's 0 must get through to pick.
    if (const std::optional<int> still = WallpaperChoices::stillOf(*mode))
        pick(*still, QString());
}

void WallpaperPaneModel::addPhotos()
{
    if (!m_picker)
        return;
    FolderPickerRequest request;
    request.mode = FolderPickerMode::files({QStringLiteral("image/*")});
    request.title = L(QStringLiteral("Add Photo…"));
    request.prompt = QStringLiteral("Add");
    request.fallback = AppPaths::macHome();
    request.start = FilePanel::startFolder(m_picker->defaults(), rememberKey(), request.fallback);
    request.includeMac = true;
    request.foldersToo = false;
    request.rememberKey = rememberKey();
    // The panel can answer after the pane has closed; the guarded pointer then drops the answer.
    request.done = [self = QPointer<WallpaperPaneModel>(this)](const QList<QUrl> &urls) {
        if (self)
            self->addChosen(urls);
    };
    m_picker->present(std::move(request));
}

void WallpaperPaneModel::addChosen(const QList<QUrl> &urls)
{
    if (!m_system)
        return;
    QStringList chosen;
    for (const QUrl &url : urls)
        chosen.append(url.toLocalFile());
    WallpaperPreferences *wallpaper = m_system->preferences().wallpaper();
    // With a listed and a, b, c chosen, b and c are added and b becomes the wallpaper. If all were
    // listed already, the wallpaper stays as it is.
    const QStringList added = WallpaperChoices::newPhotos(wallpaper->wallpaperPhotos(), chosen);
    if (added.isEmpty())
        return;
    // Listed before it is picked, so the photo in use is already in the list when its change is
    // announced.
    wallpaper->setWallpaperPhotos(wallpaper->wallpaperPhotos() + added);
    pick(0, added.constFirst());
}

void WallpaperPaneModel::removePhoto(const QString &path)
{
    if (!m_system)
        return;
    WallpaperPreferences *wallpaper = m_system->preferences().wallpaper();
    // Cleared before the list shrinks, so the wallpaper is not left naming a photo just taken off.
    // The still is not touched.
    if (wallpaper->photoWallpaper() == path)
        wallpaper->setPhotoWallpaper(std::nullopt);
    wallpaper->setWallpaperPhotos(WallpaperChoices::withoutPhoto(wallpaper->wallpaperPhotos(), path));
}

MenuItems WallpaperPaneModel::photoMenu(const QString &path)
{
    MenuItems menu;
    // The menu item may outlive this model, so it holds a guarded pointer and its own copy of the
    // path.
    menu.items.append(MenuItem::button(QStringLiteral("Remove"), [self = QPointer<WallpaperPaneModel>(this), path] {
        if (self)
            self->removePhoto(path);
    }));
    return menu;
}

#include "moc_WallpaperPaneModel.cpp"
