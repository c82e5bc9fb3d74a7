/*
 * Decides whether typed text opens as an address and whether a stored address may be loaded.
 */
#include "Model/Browser/AddressRecognition.h"

namespace AddressRecognition {

std::optional<QUrl> urlIfLooksLikeOne(const QString &text)
{
    if (text.contains(QLatin1Char(' ')) || !text.contains(QLatin1Char('.')))
        return std::nullopt;
    const QString candidate = text.contains(QLatin1String("://")) ? text : QStringLiteral("https://") + text;
    const QUrl url(candidate, QUrl::StrictMode);
    // The dot may have been in the path only: "localhost/a.html" gets this far, but its host has
    // no dot.
    if (!url.isValid() || url.host().isEmpty() || !url.host().contains(QLatin1Char('.')))
        return std::nullopt;
    // These run or carry their content in the page itself: typed, they are a search.
    if (url.scheme() == QLatin1String("javascript") || url.scheme() == QLatin1String("data"))
        return std::nullopt;
    return url;
}

bool isLoadableStoredAddress(const QUrl &url)
{
    const QString scheme = url.scheme();
    return url.isValid()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("file")
            || scheme == QLatin1String("about"));
}

} // namespace AddressRecognition
