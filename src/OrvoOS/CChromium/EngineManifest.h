#pragma once

#include <QByteArray>
#include <QString>

// The signed list of an engine installation's files. Its Frameworks folder holds
// ExplorerManifest.json, {"files": {"<path inside Frameworks>": "<SHA-256, lower-case hex>"}}, and
// ExplorerManifest.sig, the raw 64-byte Ed25519 signature of that file's bytes by the maker's key.
// A folder verifies when the signature holds, every listed file is a regular file with its
// digest, and the folder holds nothing else: no unlisted file, no link, no device or pipe.
namespace EngineManifest {

inline const QString manifestName = QStringLiteral("ExplorerManifest.json");
inline const QString signatureName = QStringLiteral("ExplorerManifest.sig");

bool verify(const QString &frameworks, const QByteArray &publicKey);

} // namespace EngineManifest
