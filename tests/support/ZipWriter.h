/*
 * Writes the entries in the order given, through libarchive, into one buffer sized beforehand, and
 * cuts the buffer to the length used at the end.
 */
#pragma once

// Zip archives made in memory for tests of what unpacks them, including entries no real archive of
// ours holds (links, "..", absolute names).

#include <QByteArray>
#include <QList>
#include <QString>

#include <archive.h>
#include <archive_entry.h>

struct ZipEntry
{
    QString path;
    QByteArray content;
    // "file", "dir" or "symlink" (content is the target).
    QString kind = QStringLiteral("file");
};

// A kind other than "dir" or "symlink" is written as a regular file.
inline QByteArray zipArchive(const QList<ZipEntry> &entries)
{
    // libarchive does not grow a memory buffer, so room is set aside first: one entry of 1000
    // bytes with a 5-byte path gets 1048576 + 1000 + 5 + 512 = 1050093 bytes.
    qsizetype capacity = 1024 * 1024;
    for (const ZipEntry &e : entries)
        capacity += e.content.size() + e.path.size() + 512;
    QByteArray out(capacity, '\0');
    size_t used = 0;
    archive *writer = archive_write_new();
    archive_write_set_format_zip(writer);
    archive_write_open_memory(writer, out.data(), size_t(out.size()), &used);
    for (const ZipEntry &e : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.path.toUtf8().constData());
        if (e.kind == QLatin1String("dir")) {
            archive_entry_set_filetype(entry, AE_IFDIR);
            archive_entry_set_perm(entry, 0755);
            archive_write_header(writer, entry);
        } else if (e.kind == QLatin1String("symlink")) {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_perm(entry, 0777);
            archive_entry_set_symlink(entry, e.content.constData());
            archive_write_header(writer, entry);
        } else {
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            // The size goes in before the header is written, since libarchive takes no more data
            // for an entry than its header declares.
            archive_entry_set_size(entry, e.content.size());
            archive_write_header(writer, entry);
            archive_write_data(writer, e.content.constData(), size_t(e.content.size()));
        }
        archive_entry_free(entry);
    }
    // Closing writes the zip's central directory, so the value in used is final after this and not
    // before.
    archive_write_close(writer);
    archive_write_free(writer);
    out.resize(qsizetype(used));
    return out;
}
