#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The one rule for whether typed text is a web address, shared by Search and the address field.
namespace WebAddress {

// The address for text already trimmed of spaces and tabs, or none: text with a space or without
// a dot is none; "https://" goes in front unless the text holds "://"; the result must parse,
// have a host with a dot, and use one of the schemes below. So "javascript://a.b/…" is no
// address, and neither is a file address (it has no host).
std::optional<QUrl> urlIfLooksLikeOne(const QString &text);

// http, https, file and about: the only schemes a typed or stored address may load with.
bool hasLoadableScheme(const QUrl &url);

} // namespace WebAddress
