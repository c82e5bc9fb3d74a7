/*
 * Builds the list of menu items for a click from the engine's request and two history flags; it
 * only describes actions and runs none. Sections are appended in a fixed order: link, then media,
 * then at most one ending chosen by an else-if chain. The link and media sections each close with
 * a separator of their own, so either can be absent without the other knowing, and a last step
 * trims what is left dangling.
 */
#include "PageMenu.h"

#include <QWebEngineContextMenuRequest>
#include <QWebEnginePage>

namespace Webdeck {

namespace {

// The action's number travels as the tag, so the chosen item can be turned back into a page action
// without looking at its title.
ORVOChromiumMenuItem command(const QString &title, QWebEnginePage::WebAction action, bool enabled = true)
{
    ORVOChromiumMenuItem item;
    item.title = title;
    item.tag = qint64(action);
    item.enabled = enabled;
    return item;
}

ORVOChromiumMenuItem separator()
{
    ORVOChromiumMenuItem item;
    item.kind = ORVOChromiumMenuItem::Kind::separator;
    return item;
}

} // namespace

QList<ORVOChromiumMenuItem> pageMenu(const QWebEngineContextMenuRequest &request, bool canGoBack, bool canGoForward)
{
    using Flag = QWebEngineContextMenuRequest::EditFlag;
    const auto flags = request.editFlags();
    QList<ORVOChromiumMenuItem> menu;
    // Link and media are tested separately, so an image inside a link gets both sections: three
    // link items, a separator, three image items, a separator.
    if (!request.linkUrl().isEmpty()) {
        menu << command(QStringLiteral("Open Link in New Tab"), QWebEnginePage::OpenLinkInNewTab)
             << command(QStringLiteral("Download Linked File"), QWebEnginePage::DownloadLinkToDisk)
             << command(QStringLiteral("Copy Link"), QWebEnginePage::CopyLinkToClipboard) << separator();
    }
    switch (request.mediaType()) {
    case QWebEngineContextMenuRequest::MediaTypeImage:
        menu << command(QStringLiteral("Save Image"), QWebEnginePage::DownloadImageToDisk)
             << command(QStringLiteral("Copy Image"), QWebEnginePage::CopyImageToClipboard)
             << command(QStringLiteral("Copy Image Address"), QWebEnginePage::CopyImageUrlToClipboard) << separator();
        break;
    case QWebEngineContextMenuRequest::MediaTypeVideo:
    case QWebEngineContextMenuRequest::MediaTypeAudio:
        menu << command(QStringLiteral("Play/Pause"), QWebEnginePage::ToggleMediaPlayPause)
             << command(QStringLiteral("Mute"), QWebEnginePage::ToggleMediaMute)
             << command(QStringLiteral("Save Media"), QWebEnginePage::DownloadMediaToDisk)
             << command(QStringLiteral("Copy Media Address"), QWebEnginePage::CopyMediaUrlToClipboard) << separator();
        break;
    default:
        break;
    }
    // An editable field comes before a selection: text selected in a field gives the whole editing
    // set, where the engine's flags disable items rather than leave them out.
    if (request.isContentEditable()) {
        menu << command(QStringLiteral("Undo"), QWebEnginePage::Undo, flags.testFlag(Flag::CanUndo))
             << command(QStringLiteral("Redo"), QWebEnginePage::Redo, flags.testFlag(Flag::CanRedo)) << separator()
             << command(QStringLiteral("Cut"), QWebEnginePage::Cut, flags.testFlag(Flag::CanCut))
             << command(QStringLiteral("Copy"), QWebEnginePage::Copy, flags.testFlag(Flag::CanCopy))
             << command(QStringLiteral("Paste"), QWebEnginePage::Paste, flags.testFlag(Flag::CanPaste))
             << command(QStringLiteral("Paste and Match Style"), QWebEnginePage::PasteAndMatchStyle,
                        flags.testFlag(Flag::CanPaste))
             << command(QStringLiteral("Select All"), QWebEnginePage::SelectAll, flags.testFlag(Flag::CanSelectAll));
    } else if (!request.selectedText().isEmpty()) {
        menu << command(QStringLiteral("Copy"), QWebEnginePage::Copy);
    } else if (request.linkUrl().isEmpty() && request.mediaType() == QWebEngineContextMenuRequest::MediaTypeNone) {
        // Page commands need a click on nothing in particular. Back and Forward stay in the list,
        // disabled, when there is no history that way.
        menu << command(QStringLiteral("Back"), QWebEnginePage::Back, canGoBack)
             << command(QStringLiteral("Forward"), QWebEnginePage::Forward, canGoForward)
             << command(QStringLiteral("Reload"), QWebEnginePage::Reload) << separator()
             << command(QStringLiteral("Save Page As…"), QWebEnginePage::SavePage)
             << command(QStringLiteral("View Page Source"), QWebEnginePage::ViewSource);
    }
    // A plain link leaves four entries, the last a separator, and this cuts them to three. The
    // empty test must come first, as a media type without a section can leave no entries at all.
    while (!menu.isEmpty() && menu.last().kind == ORVOChromiumMenuItem::Kind::separator)
        menu.removeLast();
    return menu;
}

} // namespace Webdeck
