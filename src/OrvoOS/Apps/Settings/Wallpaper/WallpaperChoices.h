#pragma once

#include "Core/Assets/PhotoWallpapers.h"

#include <QString>
#include <QStringList>

#include <optional>

// The rules of the Wallpaper pane: what the mode picker shows and offers, what a choice writes and
// how the photo list grows and shrinks.
namespace WallpaperChoices {

// The day still and the night still, which the picker names Light and Dark.
inline constexpr int kLightStill = 11;
inline constexpr int kDarkStill = 16;

enum class Mode { dynamic, light, dark, still };

// The wallpaper's choice: the photo in use (it wins) and the still (none for the dynamic one).
struct Choice
{
    std::optional<QString> photo;
    std::optional<int> still;

    bool operator==(const Choice &) const = default;
};

Mode mode(const Choice &choice);
QString rawValue(Mode mode);
std::optional<Mode> modeFromRaw(const QString &raw);
// The key of a picker option's title, which the picker looks up.
QString modeTitle(const QString &option);
// Dynamic, Light and Dark, with Still only while a still other than those is chosen.
QStringList pickerOptions(Mode mode);
// The still a picker option picks, 0 for the dynamic wallpaper; Still picks nothing (absent).
std::optional<int> stillOf(Mode option);

// A photo keeps the still as it was, so it applies again once the photo goes; the dynamic
// wallpaper or a still clears the photo.
Choice pick(const Choice &current, std::optional<int> still, const std::optional<QString> &photo);

// The chosen paths not listed yet, in the order chosen, each once.
QStringList newPhotos(const QStringList &listed, const QStringList &chosen);
// Every entry equal to path taken out, the others in order.
QStringList withoutPhoto(const QStringList &listed, const QString &path);

// The card's title, looked up: the photo's file name without its extension, else the dynamic
// wallpaper's name.
QString title(const Choice &choice);
// The card's description, looked up; for a photo in use that cannot be shown, why not.
QString description(const Choice &choice, std::optional<PhotoWallpapers::Problem> problem = std::nullopt);

} // namespace WallpaperChoices
