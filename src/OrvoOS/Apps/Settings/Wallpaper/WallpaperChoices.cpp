/*
 * Pure functions behind the wallpaper pane: they derive the mode from a choice, name the modes for
 * the picker, edit choices and photo lists, and word the title and description. A choice holds an
 * optional photo and an optional still, and a photo takes precedence over the still wherever both
 * are looked at. Lists and choices are returned as new values, and the caller's are left as they
 * were.
 */
#include "Apps/Settings/Wallpaper/WallpaperChoices.h"

#include "Core/Localization/Localization.h"

#include <QFileInfo>

namespace WallpaperChoices {

Mode mode(const Choice &choice)
{
    // The photo is tested first because pick() keeps the earlier still beneath it. A photo over
    // the dark still is therefore dynamic, not dark.
    if (choice.photo || !choice.still)
        return Mode::dynamic;
    if (*choice.still == kLightStill)
        return Mode::light;
    if (*choice.still == kDarkStill)
        return Mode::dark;
    return Mode::still;
}

QString rawValue(Mode mode)
{
    switch (mode) {
    case Mode::light:
        return QStringLiteral("light");
    case Mode::dark:
        return QStringLiteral("dark");
    case Mode::still:
        return QStringLiteral("still");
    case Mode::dynamic:
        break;
    }
    return QStringLiteral("dynamic");
}

std::optional<Mode> modeFromRaw(const QString &raw)
{
    // Searches by way of rawValue(), so the two directions can't drift apart; a new mode must be
    // added to this list too.
    for (Mode mode : {Mode::dynamic, Mode::light, Mode::dark, Mode::still}) {
        if (rawValue(mode) == raw)
            return mode;
    }
    return std::nullopt;
}

QString modeTitle(const QString &option)
{
    // An unknown option gets the title for dynamic.
    switch (modeFromRaw(option).value_or(Mode::dynamic)) {
    case Mode::light:
        return textKey(QStringLiteral("Light"));
    case Mode::dark:
        return textKey(QStringLiteral("Dark"));
    case Mode::still:
        return textKey(QStringLiteral("Still"));
    case Mode::dynamic:
        break;
    }
    return textKey(QStringLiteral("Dynamic"));
}

QStringList pickerOptions(Mode mode)
{
    QStringList options{rawValue(Mode::dynamic), rawValue(Mode::light), rawValue(Mode::dark)};
    // Offered only while it is the current mode, so that the picker has an entry for what is
    // selected.
    if (mode == Mode::still)
        options.append(rawValue(Mode::still));
    return options;
}

std::optional<int> stillOf(Mode option)
{
    switch (option) {
    case Mode::dynamic:
        return 0;
    case Mode::light:
        return kLightStill;
    case Mode::dark:
        return kDarkStill;
    case Mode::still:
        break;
    }
    return std::nullopt;
}

Choice pick(const Choice &current, std::optional<int> still, const std::optional<QString> &photo)
{
    Choice result = current;
    result.photo = photo;
    // With a photo, the still argument is ignored and the current still is kept; without one,
    // still replaces it, even when it is empty.
    if (!photo)
        result.still = still;
    return result;
}

QStringList newPhotos(const QStringList &listed, const QStringList &chosen)
{
    QStringList result;
    for (const QString &path : chosen) {
        // Drops empty paths, those already listed and repeats, keeping the order of choosing: with
        // a listed, choosing b, a, b gives b. Paths are compared as plain text, so two spellings
        // of one file count as different.
        if (!path.isEmpty() && !listed.contains(path) && !result.contains(path))
            result.append(path);
    }
    return result;
}

QStringList withoutPhoto(const QStringList &listed, const QString &path)
{
    QStringList result = listed;
    result.removeAll(path);
    return result;
}

QString title(const Choice &choice)
{
    // Only the last suffix is cut: "beach.dusk.jpg" becomes "beach.dusk".
    if (choice.photo)
        return QFileInfo(*choice.photo).completeBaseName();
    return L(QStringLiteral("Mojave Desert"));
}

QString description(const Choice &choice, std::optional<PhotoWallpapers::Problem> problem)
{
    using PhotoWallpapers::Problem;
    // A problem counts only together with a photo; for the desert it is ignored.
    if (choice.photo && problem) {
        switch (*problem) {
        case Problem::tooLarge:
            return L(QStringLiteral("This photo is too large to show, so the desert is shown instead."));
        case Problem::tooSlow:
            return L(QStringLiteral("This photo took too long to read, so the desert is shown instead."));
        case Problem::unreadable:
            // Leaves the switch for the general sentence below, which also serves a value outside
            // the enum.
            break;
        }
        return L(QStringLiteral("This photo can’t be read, so the desert is shown instead."));
    }
    if (choice.photo)
        return L(QStringLiteral("Your own photo."));
    // No photo is set from here on, so dynamic here means that no still is chosen.
    switch (mode(choice)) {
    case Mode::light:
        return L(QStringLiteral("The desert by day."));
    case Mode::dark:
        return L(QStringLiteral("The desert at night."));
    case Mode::still:
        return L(QStringLiteral("One moment of the day, all day."));
    case Mode::dynamic:
        break;
    }
    return L(QStringLiteral("This wallpaper changes throughout the day."));
}

} // namespace WallpaperChoices
