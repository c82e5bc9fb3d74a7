#include "DownloadView.h"

#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWebEngineDownloadRequest>

namespace Webdeck {

namespace {

// Qt 6.4's private record of a download, up to the page it names (null once that page has gone).
// Read only where its own fields say it lines up: its download's number and the download itself.
struct DownloadRecord
{
    bool downloadFinished;
    quint32 downloadId;
    qint64 startTime;
    QWebEngineDownloadRequest::DownloadState downloadState;
    QWebEngineDownloadRequest::SavePageFormat savePageFormat;
    QWebEngineDownloadRequest::DownloadInterruptReason interruptReason;
    QString downloadPath;
    const QUrl downloadUrl;
    QString mimeType;
    bool downloadPaused;
    QString suggestedFileName;
    QString downloadDirectory;
    QString downloadFileName;
    bool isCustomFileName;
    qint64 totalBytes;
    qint64 receivedBytes;
    bool isSavePageDownload;
    const QWebEngineDownloadRequest *request;
    QPointer<QObject> profile;
    const void *page;
};

struct RecordOf : QWebEngineDownloadRequest
{
    static const DownloadRecord *of(const QWebEngineDownloadRequest *download)
    {
        const auto record = &RecordOf::d_ptr;
        return reinterpret_cast<const DownloadRecord *>((download->*record).data());
    }
};

} // namespace

QObject *downloadView(const QWebEngineDownloadRequest *download)
{
    const DownloadRecord *record = download ? RecordOf::of(download) : nullptr;
    if (!record || record->request != download || record->downloadId != download->id() || !record->page)
        return nullptr;
    return download->property("view").value<QObject *>();
}

} // namespace Webdeck
