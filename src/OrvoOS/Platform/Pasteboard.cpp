/*
 * Puts file URLs on the system clipboard and reads back the local ones.
 */
#include "Platform/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace Pasteboard {

void writeFiles(const QList<QUrl> &urls)
{
    auto *data = new QMimeData;
    data->setUrls(urls);
    // The clipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

QList<QUrl> files()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QList<QUrl> result;
    if (!data || !data->hasUrls())
        return result;
    for (const QUrl &url : data->urls()) {
        // A clipboard that holds only web links thus gives an empty list, and hasFiles() is false.
        if (url.isLocalFile())
            result.append(url);
    }
    return result;
}

bool hasFiles()
{
    return !files().isEmpty();
}

} // namespace Pasteboard
