/*
 * Streams a zip through libarchive from a reader to a disk writer, one entry at a time. Each
 * header is checked for name, type and claimed size, then rewritten with a path under the real
 * folder and a plain mode before the writer sees it. The byte total runs across the whole archive,
 * and the first problem ends the run with its own result.
 */
#include "Platform/Update/ArchiveUnpacker.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <memory>

namespace ArchiveUnpacker {

namespace {

using ReadArchive = std::unique_ptr<archive, decltype(&archive_read_free)>;
using WriteArchive = std::unique_ptr<archive, decltype(&archive_write_free)>;

// Compares whole components: with "App" as the top folder, "App/a..b" passes, while "App2/x" and
// "App/../x" are refused.
bool safeEntryName(const QString &path, const QString &topFolder)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')))
        return false;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty() || (!topFolder.isEmpty() && parts.first() != topFolder))
        return false;
    return std::none_of(parts.cbegin(), parts.cend(), [](const QString &part) { return part == QLatin1String(".."); });
}

// The total belongs to the caller and carries over from entry to entry. It is checked before the
// block is written, so the block that would cross the limit never reaches the disk.
Result copyData(archive *reader, archive *writer, qint64 &total, qint64 maxBytes)
{
    const void *block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
        const int read = archive_read_data_block(reader, &block, &size, &offset);
        if (read == ARCHIVE_EOF)
            return Result::unpacked;
        if (read != ARCHIVE_OK)
            return Result::unreadable;
        total += qint64(size);
        if (total > maxBytes)
            return Result::tooLarge;
        if (archive_write_data_block(writer, block, size, offset) != ARCHIVE_OK)
            return Result::fileSystem;
    }
}

} // namespace

Result unpackZip(const QString &archivePath, const QString &folder, const Rules &rules)
{
    // The library refuses any path through a link, the folder's own included (a home reached
    // through a link, say); its real path leaves only the archive's names to be checked.
    const QString root = QFileInfo(folder).canonicalFilePath();
    // A folder that doesn't exist has no canonical path.
    if (root.isEmpty())
        return Result::fileSystem;
    ReadArchive reader(archive_read_new(), &archive_read_free);
    archive_read_support_format_zip(reader.get());
    archive_read_support_filter_none(reader.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(archivePath).constData(), 64 * 1024) != ARCHIVE_OK)
        return Result::unreadable;
    WriteArchive writer(archive_write_disk_new(), &archive_write_free);
    // Nothing replaced, and the library's own checks on top of ours. Names are checked to be
    // relative before the folder is put in front of them, which makes them absolute.
    archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT
                                                     | ARCHIVE_EXTRACT_NO_OVERWRITE);
    qint64 total = 0;
    int entries = 0;
    archive_entry *entry = nullptr;
    for (;;) {
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        // Warnings count as unreadable too; only a clean end of the archive leads to success.
        if (status != ARCHIVE_OK)
            return Result::unreadable;
        if (++entries > rules.maxEntries)
            return Result::tooLarge;
        const QString path = QString::fromUtf8(archive_entry_pathname(entry));
        const mode_t type = archive_entry_filetype(entry);
        // A hard link can carry a regular file's type, so the type test alone would not catch it.
        if (!safeEntryName(path, rules.topFolder) || archive_entry_hardlink(entry) || archive_entry_symlink(entry)
            || (type != AE_IFREG && type != AE_IFDIR))
            return Result::unsafeEntry;
        // Refuses early on the claimed size: with 90 of 100 bytes used, an entry claiming 20 fails
        // before its file is made. A header that claims too little is caught by copyData().
        if (type == AE_IFREG && total + std::max<qint64>(archive_entry_size(entry), 0) > rules.maxBytes)
            return Result::tooLarge;
        const QByteArray target = QFile::encodeName(root + QLatin1Char('/') + path);
        archive_entry_set_pathname(entry, target.constData());
        const bool executable = archive_entry_perm(entry) & 0111;
        // One execute bit is enough: 0744 becomes 0755, 0640 becomes 0644. Special bits such as
        // set-user-ID are lost, and folders keep the execute bit needed to enter them.
        archive_entry_set_perm(entry, type == AE_IFDIR || executable ? 0755 : 0644);
        if (archive_write_header(writer.get(), entry) != ARCHIVE_OK)
            return Result::fileSystem;
        if (type == AE_IFREG) {
            if (const Result copied = copyData(reader.get(), writer.get(), total, rules.maxBytes);
                copied != Result::unpacked)
                return copied;
        }
        if (archive_write_finish_entry(writer.get()) != ARCHIVE_OK)
            return Result::fileSystem;
    }
    // Closing applies what the library put off until the end, so it can still fail.
    return archive_write_close(writer.get()) == ARCHIVE_OK ? Result::unpacked : Result::fileSystem;
}

} // namespace ArchiveUnpacker
