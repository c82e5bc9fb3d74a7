#include "Model/Music/Lookup/Web/MusicWebSession.h"

#include "Model/Music/Lookup/Web/LookupPool.h"
#include "Model/Music/Lookup/Web/MusicWebEndpoints.h"

HttpAnswer MusicWebSession::get(const QUrl &url, const HttpCancel &cancel,
                                const QList<QPair<QByteArray, QByteArray>> &headers) const
{
    // Addresses from answers (covers, pictures) pass here too, not only the endpoints' own.
    if (!MusicWebEndpoints::sendable(url))
        return {};
    HttpRequest request;
    request.url = url;
    request.timeoutMs = timeoutMs;
    // A header of the caller's own name takes the place of the session's.
    const bool ownAgent = std::any_of(headers.cbegin(), headers.cend(), [](const auto &header) {
        return header.first.compare("User-Agent", Qt::CaseInsensitive) == 0;
    });
    if (!ownAgent && !userAgent.isEmpty())
        request.headers.append({"User-Agent", userAgent});
    request.headers.append(headers);
    LookupPool::BlockingScope lent;
    return http.get(request, cancel);
}
