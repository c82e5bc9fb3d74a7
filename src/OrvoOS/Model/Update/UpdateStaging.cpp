/*
 * Checks a downloaded archive, unpacks it and looks after the attempt folders. makeAttempt creates
 * the folder that verifyAndUnpack is then given, and removeAttempts clears such folders later.
 * Failures come back as an outcome or an empty optional.
 */
#include "Model/Update/UpdateStaging.h"

#include "CChromium/EngineSignature.h"
#include "Platform/Update/ArchiveUnpacker.h"
#include "Platform/Update/UpdateSwap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdlib.h>

namespace UpdateStaging {

namespace {

// makeAttempt names folders with this prefix and removeAttempts finds them by it, so both must
// keep using the same one.
const QString kAttemptPrefix = QStringLiteral("attempt-");

bool bundleMatches(const QString &folder, const Expected &expected)
{
    QFile file(folder + QLatin1Char('/') + bundleFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // At most 64 KiB are read. JSON cut short there doesn't parse and gives an empty object, which
    // matches nothing.
    const QJsonDocument document = QJsonDocument::fromJson(file.read(64 * 1024));
    const QJsonObject bundle = document.object();
    const QJsonValue build = bundle.value(QLatin1String("build"));
    const QJsonValue version = bundle.value(QLatin1String("version"));
    return build.isDouble() && build.toDouble() == double(expected.build) && version.isString()
        && version.toString() == expected.version
        && bundle.value(QLatin1String("architecture")).toString() == expected.architecture;
}

Result unpack(const QString &archive, const QString &attempt, const Expected &expected)
{
    const QString unpacked = attempt + QStringLiteral("/unpacked");
    // mkdir also fails when the folder exists, so an archive is never unpacked over earlier
    // contents. The empty Result means failed.
    if (!QDir().mkdir(unpacked))
        return {};
    switch (ArchiveUnpacker::unpackZip(archive, unpacked, {bundleFolder, maxUnpackedBytes, maxEntries})) {
    case ArchiveUnpacker::Result::unpacked:
        break;
    case ArchiveUnpacker::Result::unsafeEntry:
    case ArchiveUnpacker::Result::tooLarge:
        return {Outcome::damaged, {}};
    case ArchiveUnpacker::Result::unreadable:
    case ArchiveUnpacker::Result::fileSystem:
        return {};
    }
    const QString staged = unpacked + QLatin1Char('/') + bundleFolder;
    if (!bundleMatches(staged, expected))
        return {Outcome::damaged, {}};
    return {Outcome::staged, staged};
}

} // namespace

Result verifyAndUnpack(const QString &archive, const QString &attempt, const Expected &expected, const QByteArray &key,
                       const QByteArray &sha256)
{
    // The first miss skips the remaining checks and leaves the archive where it is. The digests
    // are compared byte by byte, so their letter case matters.
    if (QFileInfo(archive).size() != expected.size || !EngineSignature::verifyFile(key, archive, expected.signature)
        || sha256 != expected.sha256)
        return {Outcome::damaged, {}};
    const Result result = unpack(archive, attempt, expected);
    QFile::remove(archive);
    return result;
}

std::optional<QString> makeAttempt(const QString &updatesDir)
{
    if (!QDir().mkpath(updatesDir))
        return std::nullopt;
    // mkdtemp writes the final name over the six X's, so it needs a writable buffer in the file
    // system's encoding.
    QByteArray name = QFile::encodeName(QDir(updatesDir).filePath(kAttemptPrefix + QStringLiteral("XXXXXX")));
    // mkdtemp makes the folder 0700 under a name nobody else can have taken.
    if (!::mkdtemp(name.data()))
        return std::nullopt;
    return QFile::decodeName(name);
}

void removeAttempts(const QString &updatesDir)
{
    const QDir dir(updatesDir);
    // Stays in scope for the whole loop, so the lock is taken before the first folder goes.
    ProcessLock lock;
    if (!lock.hold(dir.filePath(lockFile)))
        return;
    // Links are left out, so a link with a matching name is not taken for an attempt.
    for (const QString &name : dir.entryList({kAttemptPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks))
        QDir(dir.filePath(name)).removeRecursively();
}

bool isBundle(const QString &folder)
{
    // An empty folder would otherwise turn into a path at the file system's root.
    return !folder.isEmpty() && QFileInfo(folder + QLatin1Char('/') + bundleFile).isFile();
}

} // namespace UpdateStaging
