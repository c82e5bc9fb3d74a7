#include "Views/Panels/AboutApps.h"

#include "Model/AppID.h"

#include <optional>

namespace {

struct About
{
    const char *title;
    const char *blurb;
};

std::optional<About> about(const QString &raw)
{
    const auto app = AppIDs::fromRawValue(raw);
    if (!app)
        return std::nullopt;
    switch (*app) {
    case AppID::spotlight:
        return About{"Search", "Find apps, files and answers."};
    case AppID::files:
        return About{"File", "Browse, organise and tag your files on OrvoOS HD and your Mac."};
    case AppID::settings:
        return About{"Settings", "Make OrvoOS your own: appearance, wallpaper, sound, language and more."};
    case AppID::music:
        return About{"Music", "Play your own music, with lyrics that sing along."};
    case AppID::explorer:
        return About{"Explorer", "Browse the web with tabs, private windows and a homepage of favourites."};
    case AppID::appStore:
        return About{"Bazaro", "Find apps and games for OrvoOS, and keep them up to date."};
    case AppID::textEdit:
        return About{"Text Editor", "Write in rich text or plain text."};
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
