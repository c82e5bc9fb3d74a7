/*
 * Builds the Edit rows as one chain of MenuBuilder calls. A local helper turns a title, a shortcut
 * and a pointer to an EditCommands member function into a row, so the command rows differ only in
 * those three. The actions hold guarded pointers, so a row chosen after its service is destroyed
 * does nothing.
 */
#include "Model/Menus/EditMenu.h"

#include "Model/Clipboard/ClipboardHistory.h"
#include "Model/Edit/EditCommands.h"
#include "Model/Menus/MenuBuilder.h"

#include <QPointer>

namespace EditMenu {

QList<MenuItem> items(bool files, EditCommands *edit, ClipboardHistory *clipboard)
{
    // Rows outlive this call in the open menu; the commands are looked at again when chosen.
    const QPointer<EditCommands> target(edit);
    // Capturing by reference is enough here, because this helper and the conditional parts run
    // before the function returns; the row's own action copies target and run. Unlike the target,
    // enabled is settled once, when the menu is built.
    const auto command = [&](const QString &title, const QString &shortcut, void (EditCommands::*run)()) {
        return MenuItem::button(title, [target, run] { if (target) (target.data()->*run)(); },
                                {.shortcut = shortcut, .enabled = edit != nullptr});
    };
    const QPointer<ClipboardHistory> history(clipboard);
    return MenuBuilder()
        .add(command(QStringLiteral("Cut"), QStringLiteral("⌘X"), &EditCommands::cut))
        .add(command(QStringLiteral("Copy"), QStringLiteral("⌘C"), &EditCommands::copy))
        .add(command(QStringLiteral("Paste"), QStringLiteral("⌘V"), &EditCommands::paste))
        .when(files, [&](MenuBuilder &b) {
            b.add(command(QStringLiteral("Move Item Here"), QStringLiteral("⌥⌘V"), &EditCommands::pasteMove));
        })
        .add(command(QStringLiteral("Select All"), QStringLiteral("⌘A"), &EditCommands::selectAll))
        .when(files, [&](MenuBuilder &b) {
            // The separator belongs inside the part: outside it, a menu without files would show
            // two in a row before Show Clipboard.
            b.add(MenuItem::separator())
                .add(command(QStringLiteral("Duplicate"), QStringLiteral("⌘D"), &EditCommands::duplicate))
                .add(command(QStringLiteral("Make Alias"), QStringLiteral("⌃⌘A"), &EditCommands::makeAlias));
        })
        .add(MenuItem::separator())
        .add(MenuItem::button(QStringLiteral("Show Clipboard"),
                              [history] { if (history) history->setPanelOpen(true); },
                              {.shortcut = QStringLiteral("⇧⌘V"), .enabled = clipboard != nullptr}))
        .items();
}

} // namespace EditMenu
