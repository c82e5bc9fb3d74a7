#pragma once

#include <ORVOChromium.h>

#include <QList>

class QWebEngineContextMenuRequest;

namespace Webdeck {

// The context menu for what was clicked, as the engine's own menu would offer it: the link, the
// image or media, the editable field or the selection, else the page's history and reload. Tags
// are the engine's page actions.
QList<ORVOChromiumMenuItem> pageMenu(const QWebEngineContextMenuRequest &request, bool canGoBack, bool canGoForward);

} // namespace Webdeck
