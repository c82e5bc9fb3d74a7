#pragma once

#include "Platform/Http/HttpClient.h"

#include <QByteArray>

// How a lookup's requests go out: through the shared client, with the User-Agent and the
// inactivity time-out every request of that kind carries. A worker's thread is lent back to the
// lookup pool while it waits.
struct MusicWebSession
{
    HttpClient &http;
    QByteArray userAgent;
    int timeoutMs = 15000;

    HttpAnswer get(const QUrl &url, const HttpCancel &cancel = {},
                   const QList<QPair<QByteArray, QByteArray>> &headers = {}) const;
};
