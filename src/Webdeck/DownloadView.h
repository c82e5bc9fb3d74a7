#pragma once

class QObject;
class QWebEngineDownloadRequest;

namespace Webdeck {

// The view a download began in, while the engine still has that page; null for a download whose
// page has gone or that no page began. Qt's own answer reads through the page's record without
// looking and crashes when the page has gone.
QObject *downloadView(const QWebEngineDownloadRequest *download);

} // namespace Webdeck
