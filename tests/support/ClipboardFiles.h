#pragma once

#include <QClipboard>
#include <QGuiApplication>
#include <QList>
#include <QMimeData>
#include <QUrl>

// Files on this process's clipboard, as the system copies them: a URI list. Reading waits on
// whoever owns the clipboard, which in a test is the test itself.
namespace ClipboardFiles {

inline void write(const QList<QUrl> &urls)
{
    auto *data = new QMimeData;
    data->setUrls(urls);
    QGuiApplication::clipboard()->setMimeData(data);
}

// The file URLs; other URLs and types are left out.
inline QList<QUrl> read()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QList<QUrl> files;
    for (const QUrl &url : data && data->hasUrls() ? data->urls() : QList<QUrl>()) {
        if (url.isLocalFile())
            files.append(url);
    }
    return files;
}

} // namespace ClipboardFiles
