#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// The signed list of an engine installation's files. Its Frameworks folder holds
// ExplorerManifest.json, {"files": {"<path inside Frameworks>": "<SHA-256, lower-case hex>"}}, and
// ExplorerManifest.sig, the raw 64-byte Ed25519 signature of that file's bytes by the maker's key.
// A folder verifies when the signature holds, every listed file is a regular file with its
// digest, and the folder holds nothing else: no unlisted file, no link, no device or pipe.
namespace EngineManifest {

inline const QString manifestName = QStringLiteral("ExplorerManifest.json");
inline const QString signatureName = QStringLiteral("ExplorerManifest.sig");
inline constexpr qint64 maxManifestBytes = 1024 * 1024;

// Lower-case hexadecimal SHA-256 digests by path inside Frameworks.
using Digests = QHash<QString, QByteArray>;

bool verify(const QString &frameworks, const QByteArray &publicKey);
// The manifest's digests when the signature holds for it and it lists at least one file.
std::optional<Digests> signedDigests(const QByteArray &manifest, const QByteArray &signature, const QByteArray &publicKey);

} // namespace EngineManifest
