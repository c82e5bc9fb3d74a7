#include "Model/Menus/EditMenu.h"

#include "Model/Menus/MenuBuilder.h"

namespace EditMenu {

namespace {

MenuItem command(const QString &title, const QString &shortcut)
{
    return MenuItem::button(title, {}, {.shortcut = shortcut, .enabled = false});
}

} // namespace

QList<MenuItem> items(bool files)
{
    return MenuBuilder()
        .add(command(QStringLiteral("Cut"), QStringLiteral("⌘X")))
        .add(command(QStringLiteral("Copy"), QStringLiteral("⌘C")))
        .add(command(QStringLiteral("Paste"), QStringLiteral("⌘V")))
        .when(files, [](MenuBuilder &b) { b.add(command(QStringLiteral("Move Item Here"), QStringLiteral("⌥⌘V"))); })
        .add(command(QStringLiteral("Select All"), QStringLiteral("⌘A")))
        .when(files, [](MenuBuilder &b) {
            b.add(MenuItem::separator())
                .add(command(QStringLiteral("Duplicate"), QStringLiteral("⌘D")))
                .add(command(QStringLiteral("Make Alias"), QStringLiteral("⌃⌘A")));
        })
        .add(MenuItem::separator())
        .add(command(QStringLiteral("Show Clipboard"), QStringLiteral("⇧⌘V")))
        .items();
}

} // namespace EditMenu
