#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace AddressRecognition {

// Whether typed text (already trimmed) is a web address, and which: none when it holds a space or
// no dot; "https://" goes in front unless it holds "://"; none when it does not parse, its host
// has no dot, or its scheme is javascript or data.
std::optional<QUrl> urlIfLooksLikeOne(const QString &text);

// Addresses that come from storage or sync (the homepage, favourites, history) open only with
// these schemes: http, https, file and about.
bool isLoadableStoredAddress(const QUrl &url);

} // namespace AddressRecognition
