#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The one rule for addresses, shared by Search, the address field and what opens stored addresses.
namespace WebAddress {

// The address for text already trimmed of spaces and tabs, or none: text with a space or without
// a dot is none; "https://" goes in front unless the text holds "://"; the result must parse,
// have a host with a dot, and use http, https or about. So "javascript://a.b/…" is no address,
// and neither is any file address, whatever its host.
std::optional<QUrl> urlIfLooksLikeOne(const QString &text);

// http, https and about: the only schemes a typed or stored address may load with, wherever it
// comes from; false for an address that does not parse. A file address would open the host's own
// files.
bool hasLoadableScheme(const QUrl &url);

} // namespace WebAddress
