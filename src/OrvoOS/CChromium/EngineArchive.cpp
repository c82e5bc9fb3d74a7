#include "CChromium/EngineArchive.h"

#include "CChromium/EngineManifest.h"
#include "CChromium/EngineSignature.h"
#include "CChromium/ExplorerRuntime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <stdio.h>

namespace EngineArchive {

namespace {

using ReadArchive = std::unique_ptr<archive, decltype(&archive_read_free)>;
using WriteArchive = std::unique_ptr<archive, decltype(&archive_write_free)>;

bool safeEntryPath(const QString &path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')))
        return false;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // An engine archive holds its Frameworks folder and nothing beside it.
    if (parts.isEmpty() || parts.first() != QLatin1String("Frameworks"))
        return false;
    for (const QString &part : parts) {
        if (part == QLatin1String(".."))
            return false;
    }
    return true;
}

Error unpack(const QString &archivePath, const QString &stage)
{
    ReadArchive reader(archive_read_new(), &archive_read_free);
    archive_read_support_format_zip(reader.get());
    archive_read_support_filter_none(reader.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(archivePath).constData(), 64 * 1024) != ARCHIVE_OK)
        return Error::unpacking;
    WriteArchive writer(archive_write_disk_new(), &archive_write_free);
    // No owners, no modes beyond plain read and execute bits, nothing replaced, and the library's
    // own checks on top of ours. Entry names are checked to be relative before the stage folder is
    // put in front of them, which makes them absolute.
    archive_write_disk_set_options(writer.get(),
                                   ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT
                                       | ARCHIVE_EXTRACT_NO_OVERWRITE);
    qint64 total = 0;
    int entries = 0;
    archive_entry *entry = nullptr;
    for (;;) {
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK)
            return Error::unpacking;
        if (++entries > maxEntries)
            return Error::unpacking;
        const QString path = QString::fromUtf8(archive_entry_pathname(entry));
        const mode_t type = archive_entry_filetype(entry);
        if (!safeEntryPath(path) || archive_entry_hardlink(entry) || archive_entry_symlink(entry)
            || (type != AE_IFREG && type != AE_IFDIR))
            return Error::unsafeEntry;
        if (type == AE_IFREG) {
            total += std::max<qint64>(archive_entry_size(entry), 0);
            if (total > maxUnpackedBytes)
                return Error::unpacking;
        }
        const QByteArray target = QFile::encodeName(stage + QLatin1Char('/') + path);
        archive_entry_set_pathname(entry, target.constData());
        const bool executable = archive_entry_perm(entry) & 0111;
        archive_entry_set_perm(entry, type == AE_IFDIR ? 0755 : (executable ? 0755 : 0644));
        if (archive_write_header(writer.get(), entry) != ARCHIVE_OK)
            return Error::unpacking;
        if (type == AE_IFREG) {
            qint64 written = 0;
            const void *block = nullptr;
            size_t size = 0;
            la_int64_t offset = 0;
            for (;;) {
                const int read = archive_read_data_block(reader.get(), &block, &size, &offset);
                if (read == ARCHIVE_EOF)
                    break;
                if (read != ARCHIVE_OK)
                    return Error::unpacking;
                written += qint64(size);
                // The header's size may lie; what is written is what counts.
                if (total - std::max<qint64>(archive_entry_size(entry), 0) + written > maxUnpackedBytes)
                    return Error::unpacking;
                if (archive_write_data_block(writer.get(), block, size, offset) != ARCHIVE_OK)
                    return Error::unpacking;
            }
        }
        if (archive_write_finish_entry(writer.get()) != ARCHIVE_OK)
            return Error::unpacking;
    }
    if (archive_write_close(writer.get()) != ARCHIVE_OK)
        return Error::unpacking;
    return Error::none;
}

Error checkArchive(const QString &archivePath, const Release &release, const QByteArray &publicKey)
{
    const QFileInfo info(archivePath);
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
    const QString stage = QDir::cleanPath(enginesDir) + QStringLiteral("/.stage-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!QDir().mkdir(stage))
        return Error::fileSystem;
    const Error error = installStaged(archivePath, release, stage, enginesDir, publicKey);
    if (error != Error::none)
        QDir(stage).removeRecursively();
    return error;
}

} // namespace EngineArchive
