/*
 * Looks up the About box wording of an app from its raw name. The two public methods share one
 * lookup, which turns the name into an AppID and picks a pair of text keys. They hand back the key
 * itself, untranslated, so the caller still has to pass it through the localisation lookup.
 */
#include "Views/Panels/AboutApps.h"

#include "Core/Localization/Localization.h"
#include "Model/AppID.h"

#include <optional>

namespace {

struct About
{
    const char *title;
    const char *blurb;
};

// Gives no value both for a name that is no AppID and for an AppID without a case below; the
// callers turn either into an empty string.
std::optional<About> about(const QString &raw)
{
    const auto app = AppIDs::fromRawValue(raw);
    if (!app)
        return std::nullopt;
    switch (*app) {
    case AppID::spotlight:
        return About{textKey("Search"), textKey("Find apps, files and answers.")};
    case AppID::files:
        return About{textKey("app.files"), textKey("Browse, organise and tag your files on OrvoOS HD and your Mac.")};
    case AppID::settings:
        return About{textKey("Settings"), textKey("Make OrvoOS your own: appearance, wallpaper, sound, language and more.")};
    case AppID::music:
        return About{textKey("Music"), textKey("Play your own music, with lyrics that sing along.")};
    case AppID::explorer:
        return About{textKey("Explorer"), textKey("Browse the web with tabs, private windows and a homepage of favourites.")};
    case AppID::appStore:
        return About{textKey("Bazaro"), textKey("Find apps and games for OrvoOS, and keep them up to date.")};
    case AppID::textEdit:
        return About{textKey("Text Editor"), textKey("Write in rich text or plain text.")};
    }
    return std::nullopt;
}

} // namespace

QString AboutApps::title(const QString &app)
{
    const auto a = about(app);
    return a ? QString::fromUtf8(a->title) : QString();
}

QString AboutApps::blurb(const QString &app)
{
    const auto a = about(app);
    return a ? QString::fromUtf8(a->blurb) : QString();
}

#include "moc_AboutApps.cpp"
