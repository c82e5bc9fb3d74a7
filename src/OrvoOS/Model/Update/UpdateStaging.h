#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The checks a downloaded update passes before anything of it is used, and the folders it is kept
// in. Each attempt gets a fresh private folder (0700) of its own in the updates folder: the archive
// and the unpacked program lie there, and nothing else is ever removed but attempt folders.
// Blocking: everything but the names runs off the main thread.
namespace UpdateStaging {

// The program folder an update archive holds at its top, marked by its bundle file.
inline const QString bundleFolder = QStringLiteral("OrvoOS");
inline const QString bundleFile = QStringLiteral("bundle.json");
// Held by the program from the moment it hands a staged update to the swap until it ends, then by
// the swap until the new version is in place.
inline const QString lockFile = QStringLiteral("running.lock");
inline constexpr qint64 maxArchiveBytes = qint64(2) * 1024 * 1024 * 1024;
inline constexpr qint64 maxUnpackedBytes = qint64(4) * 1024 * 1024 * 1024;
inline constexpr int maxEntries = 100000;

struct Expected
{
    qint64 size = 0;
    // 64 lower-case hexadecimal digits.
    QByteArray sha256;
    // The raw 64-byte signature.
    QByteArray signature;
    qint64 build = 0;
    QString version;
    QString architecture;
};

enum class Outcome {
    staged,
    // Size, signature, digest, an entry the archive may not hold, or a bundle of another build,
    // version or architecture.
    damaged,
    // The archive could not be read or written out.
    failed,
};

struct Result
{
    Outcome outcome = Outcome::failed;
    // The unpacked program folder, when staged.
    QString staged;
};

// In order: size, the signature with the key, the SHA-256 the archive's writer took of it (lower-case
// hexadecimal); only then unpacking into the attempt's "unpacked" folder and the bundle file's
// build, version and architecture. The archive is removed once unpacking has been tried.
Result verifyAndUnpack(const QString &archive, const QString &attempt, const Expected &expected, const QByteArray &key,
                       const QByteArray &sha256);
// A fresh private folder in the updates folder (made when missing); none when it can't be made.
std::optional<QString> makeAttempt(const QString &updatesDir);
// Removes every attempt folder in the updates folder, unless a swap holds the lock: it removes its
// own attempt, and anything it leaves goes the next time.
void removeAttempts(const QString &updatesDir);
// Whether a folder is an installed program: it holds the bundle file.
bool isBundle(const QString &folder);

} // namespace UpdateStaging
