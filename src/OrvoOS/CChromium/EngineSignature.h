#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Signatures and digests that guard downloaded engine code. The public key is the raw 32-byte
// Ed25519 key from the build's configuration; an empty key verifies nothing.
namespace EngineSignature {

// Whether signature (64 bytes) is the key's Ed25519 signature over message.
bool verify(const QByteArray &publicKey, const QByteArray &message, const QByteArray &signature);
// The same over a whole file, mapped rather than read, so a large archive costs no memory.
bool verifyFile(const QByteArray &publicKey, const QString &path, const QByteArray &signature);
// The file's SHA-256 as 64 lower-case hexadecimal digits, read in 1 MiB chunks; nothing when it
// cannot be read.
std::optional<QByteArray> sha256Hex(const QString &path);
// The key compiled into this build (ORVO_ENGINE_UPDATE_KEY, base64); empty when none was given.
QByteArray buildPublicKey();

} // namespace EngineSignature
