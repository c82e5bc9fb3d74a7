#include "Apps/TextEdit/Menus/TextEditMenus.h"

namespace TextEditMenus {

namespace {

MenuItem unavailable(const QString &title, const QString &shortcut)
{
    return MenuItem::button(title, {}, {.shortcut = shortcut, .enabled = false});
}

} // namespace

QList<MenuItem> file()
{
    return {
        unavailable(QStringLiteral("New"), QStringLiteral("⌘N")),
        unavailable(QStringLiteral("Open…"), QStringLiteral("⌘O")),
        MenuItem::separator(),
        unavailable(QStringLiteral("Save"), QStringLiteral("⌘S")),
        unavailable(QStringLiteral("Close"), QStringLiteral("⌘W")),
    };
}

QList<MenuItem> format()
{
    return {
        unavailable(QStringLiteral("Bold"), QStringLiteral("⌘B")),
        unavailable(QStringLiteral("Italic"), QStringLiteral("⌘I")),
        unavailable(QStringLiteral("Underline"), QStringLiteral("⌘U")),
        MenuItem::separator(),
        unavailable(QStringLiteral("Bigger"), QStringLiteral("⌘+")),
        unavailable(QStringLiteral("Smaller"), QStringLiteral("⌘-")),
    };
}

QList<AppMenuTitle> titles()
{
    return {{QStringLiteral("File"), [] { return file(); }},
            {QStringLiteral("Edit"), {}},
            {QStringLiteral("Format"), [] { return format(); }}};
}

} // namespace TextEditMenus
