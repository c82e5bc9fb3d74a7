/*
 * Turns a downloaded zip into a numbered engine folder. The archive is checked as a file first,
 * then unpacked into a hidden stage inside the engines folder, where its contents are checked, and
 * one rename publishes it. The first step to answer anything but none ends the install. The steps
 * clean up nothing themselves; install removes the stage for them.
 */
#include "CChromium/EngineArchive.h"

#include "CChromium/EngineManifest.h"
#include "CChromium/EngineSignature.h"
#include "CChromium/ExplorerRuntime.h"
#include "Platform/Update/ArchiveUnpacker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>

namespace EngineArchive {

namespace {

Error unpack(const QString &archivePath, const QString &stage)
{
    // An engine archive holds its Frameworks folder and nothing beside it.
    switch (ArchiveUnpacker::unpackZip(archivePath, stage, {QStringLiteral("Frameworks"), maxUnpackedBytes, maxEntries})) {
    case ArchiveUnpacker::Result::unpacked:
        return Error::none;
    case ArchiveUnpacker::Result::unsafeEntry:
        return Error::unsafeEntry;
    // An unreadable archive, one over a limit and a disk failure share one error; only an unsafe
    // entry is told apart.
    case ArchiveUnpacker::Result::unreadable:
    case ArchiveUnpacker::Result::tooLarge:
    case ArchiveUnpacker::Result::fileSystem:
        break;
    }
    return Error::unpacking;
}

Error checkArchive(const QString &archivePath, const Release &release, const QByteArray &publicKey)
{
    const QFileInfo info(archivePath);
    // The size is compared before anything has to read the whole file. A release size of 0 is
    // refused even when the file is empty too.
    if (!info.isFile() || release.size < 1 || info.size() != release.size)
        return Error::size;
    if (!EngineSignature::verifyFile(publicKey, archivePath, release.signature))
        return Error::signature;
    const auto digest = EngineSignature::sha256Hex(archivePath);
    if (!digest || QString::fromLatin1(*digest) != release.sha256)
        return Error::digest;
    return Error::none;
}

Error installStaged(const QString &archivePath, const Release &release, const QString &stage, const QString &enginesDir,
                    const QByteArray &publicKey)
{
    if (const Error error = unpack(archivePath, stage); error != Error::none)
        return error;
    const QString frameworks = stage + QStringLiteral("/Frameworks");
    const auto runtime = ExplorerRuntime::read(frameworks);
    if (!runtime || runtime->build != release.build || runtime->version != release.version)
        return Error::contents;
    if (!EngineManifest::verify(frameworks, publicKey))
        return Error::manifest;
    // Build 12 goes to the folder 12 beside the stage, so the rename stays on one file system and
    // the engine appears whole or not at all. RENAME_NOREPLACE has the kernel refuse an existing
    // target, leaving no gap between a check and the move.
    const QByteArray target = QFile::encodeName(enginesDir + QLatin1Char('/') + QString::number(release.build));
    if (::renameat2(AT_FDCWD, QFile::encodeName(stage).constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) != 0)
        return errno == EEXIST ? Error::exists : Error::fileSystem;
    return Error::none;
}

} // namespace

Error install(const QString &archivePath, const Release &release, const QString &enginesDir, const QByteArray &publicKey)
{
    if (const Error error = checkArchive(archivePath, release, publicKey); error != Error::none)
        return error;
    if (!QDir().mkpath(enginesDir))
        return Error::fileSystem;
    // A fresh UUID keeps two installs running at once out of each other's stage.
    const QString stage = QDir::cleanPath(enginesDir) + QStringLiteral("/.stage-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!QDir().mkdir(stage))
        return Error::fileSystem;
    const Error error = installStaged(archivePath, release, stage, enginesDir, publicKey);
    if (error != Error::none)
        QDir(stage).removeRecursively();
    return error;
}

} // namespace EngineArchive
