/*
 * Decides whether text is an address and which addresses may load. urlIfLooksLikeOne does cheap
 * text checks, parses, then applies hasLoadableScheme.
 */
#include "Model/Search/WebAddress.h"

namespace WebAddress {

std::optional<QUrl> urlIfLooksLikeOne(const QString &text)
{
    if (text.contains(u' ') || !text.contains(u'.'))
        return std::nullopt;
    const QString candidate = text.contains(QLatin1String("://")) ? text : QStringLiteral("https://") + text;
    // Strict parsing, so control characters and stray percent signs make no address.
    const QUrl url(candidate, QUrl::StrictMode);
    if (!hasLoadableScheme(url))
        return std::nullopt;
    // The first dot test covers the whole text; this one refuses "localhost/a.b", whose only dot
    // is in the path.
    if (!url.host().contains(u'.'))
        return std::nullopt;
    return url;
}

bool hasLoadableScheme(const QUrl &url)
{
    const QString scheme = url.scheme();
    return url.isValid()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("about"));
}

} // namespace WebAddress
