/*
 * Builds the title menu for one document and works out where it opens. The rows hold weak pointers
 * to the document and the services, and test them when chosen, as the document may be gone by
 * then. The menu's position comes from the window frame recorded in SystemState.
 */
#include "Apps/TextEdit/TextEditWindow.h"

#include "Model/Files/FilesModel.h"
#include "Model/SystemState/SystemState.h"
#include "Model/TextEdit/TextDocument.h"
#include "Model/TextEdit/TextEditModel.h"

namespace {

constexpr double kMenuBarHeight = 32.5;

} // namespace

MenuItems TextEditWindow::titleMenu(TextDocument *document) const
{
    MenuItems menu;
    if (!document)
        return menu;
    const QPointer<TextEditModel> model(m_model);
    const QPointer<TextDocument> doc(document);
    // Read once while building: it picks the Save title and decides whether Show in File appears.
    // Both Save titles run the same save call.
    const bool hasFile = !document->url().isEmpty();
    menu.items << MenuItem::button(hasFile ? QStringLiteral("Save") : QStringLiteral("Save…"), [model, doc] {
        if (model && doc)
            model->save(doc);
    }, {.shortcut = QStringLiteral("⌘S")});
    menu.items << MenuItem::button(QStringLiteral("New Document"), [model] {
        if (model)
            model->newDocument();
    }, {.shortcut = QStringLiteral("⌘N")});
    if (hasFile) {
        menu.items << MenuItem::separator();
        // The url is read again on choosing, so a document whose file has changed since is
        // revealed at its present place.
        menu.items << MenuItem::button(QStringLiteral("Show in File"), [files = QPointer<FilesModel>(m_files), doc] {
            if (files && doc)
                files->reveal(doc->url());
        });
    }
    menu.items << MenuItem::separator();
    menu.items << MenuItem::button(QStringLiteral("Close"), [model, doc] {
        if (model && doc)
            model->close(doc);
    }, {.shortcut = QStringLiteral("⌘W")});
    return menu;
}

QPointF TextEditWindow::titleMenuPoint() const
{
    const std::optional<WindowState> state
        = m_system ? m_system->windows().windowState(WindowKey::app(AppID::textEdit)) : std::nullopt;
    const QPointF origin = state ? state->frame.topLeft() : QPointF(0, 0);
    // A frame whose top left is (200, 100) gives (296, 172.5), the 172.5 being 100 + 32.5 + 40.
    return {origin.x() + 96, origin.y() + kMenuBarHeight + 40};
}

#include "moc_TextEditWindow.cpp"
