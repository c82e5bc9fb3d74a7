#include "Views/Desktop/DesktopIconMenu.h"

#include "Model/Desktop/DesktopFolder.h"
#include "Model/Files/FilesModel.h"
#include "Model/Menus/MenuBuilder.h"
#include "Model/SystemState/SystemState.h"

#include <QPointer>

DesktopIconMenu *DesktopIconMenu::create(QQmlEngine *, QJSEngine *)
{
    return new DesktopIconMenu;
}

QList<MenuItem> DesktopIconMenu::items(DesktopFolder &desktop, FilesModel &files, SystemState &system, const QUrl &url)
{
    std::optional<FileItem> item;
    for (const FileItem &entry : desktop.items()) {
        if (entry.url == url)
            item = entry;
    }
    if (!item)
        return {};
    const QList<QUrl> targets = desktop.dragged(url);
    const bool isProtected = FilesModel::isProtected(url);
    const QPointer<DesktopFolder> d(&desktop);
    const QPointer<FilesModel> f(&files);
    const QPointer<SystemState> s(&system);
    const FileItem shown = *item;
    const QSet<FinderTag> tags = targets.size() == 1 ? files.tagsOf(url) : QSet<FinderTag>();

    return MenuBuilder()
        .add(MenuItem::button(QStringLiteral("Open"), [d, url] { if (d) d->open(url); }))
        .add(MenuItem::separator())
        .when(!isProtected, [&](MenuBuilder &b) {
            b.add(MenuItem::button(QStringLiteral("Move to Trash"), [f, targets] { if (f) f->requestTrash(targets); },
                                   {.shortcut = QStringLiteral("⌘⌫"), .icon = QStringLiteral("trash")}));
        })
        .add(MenuItem::separator())
        .add(MenuItem::button(QStringLiteral("Rename"), [d, url] { if (d) d->startRename(url); },
                              {.enabled = !isProtected}))
        .add(MenuItem::button(QStringLiteral("Compress"), [f, targets] { if (f) f->compress(targets); }))
        .add(MenuItem::button(QStringLiteral("Duplicate"), [f, targets] { if (f) f->duplicate(targets); },
                              {.shortcut = QStringLiteral("⌘D")}))
        .add(MenuItem::button(QStringLiteral("Make Alias"), [f, targets] { if (f) f->makeAlias(targets); },
                              {.shortcut = QStringLiteral("⌃⌘A")}))
        .add(MenuItem::button(QStringLiteral("Copy"), [f, targets] { if (f) f->copy(targets); },
                              {.shortcut = QStringLiteral("⌘C")}))
        .add(MenuItem::separator())
        .add(MenuItem::tags(tags, [f, targets](FinderTag color) {
            if (f)
                f->toggleTag(color, QSet<QUrl>(targets.begin(), targets.end()));
        }))
        .add(MenuItem::separator())
        .add(MenuItem::button(QStringLiteral("Show in Files"), [d, f, s] {
            if (!d || !f || !s)
                return;
            f->goTo(d->folder(), true);
            s->windows().open(AppID::files);
        }))
        .items();
}

MenuItems DesktopIconMenu::menu(DesktopFolder *desktop, FilesModel *files, SystemState *system, const QUrl &url) const
{
    return desktop && files && system ? MenuItems{items(*desktop, *files, *system, url)} : MenuItems{};
}
