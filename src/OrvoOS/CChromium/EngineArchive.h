#pragma once

#include <QByteArray>
#include <QString>

// Installing a downloaded engine archive (a zip) as a numbered folder of the engines folder. In
// order: the size must be the release's; the Ed25519 signature over the archive's bytes must hold
// for the build's key; the SHA-256 must be the release's; only then is it unpacked, into a stage
// folder, refusing anything outside its Frameworks folder, absolute paths, "..", links and
// anything but plain files and folders; the stage's Frameworks must read as the release's build
// and version and verify against its signed manifest; and only then is it moved into place,
// never over an existing folder. Any failure leaves the engines folder as it was. Runs off the
// main thread.
namespace EngineArchive {

struct Release
{
    int build = 0;
    QString version;
    qint64 size = 0;
    // 64 lower-case hexadecimal digits.
    QString sha256;
    // The raw 64-byte signature.
    QByteArray signature;
};

enum class Error {
    none,
    // The archive did not arrive whole from the feed's host.
    download,
    // The disk had no room for the archive.
    diskFull,
    size,
    signature,
    digest,
    unpacking,
    unsafeEntry,
    contents,
    manifest,
    exists,
    fileSystem,
};

// Limits an archive must keep to, so a crafted one cannot fill the disk.
inline constexpr qint64 maxUnpackedBytes = qint64(2) * 1024 * 1024 * 1024;
inline constexpr int maxEntries = 20000;

Error install(const QString &archivePath, const Release &release, const QString &enginesDir, const QByteArray &publicKey);

} // namespace EngineArchive
