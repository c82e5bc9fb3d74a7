#pragma once

// Engine releases for the updater's tests: a zip of entries, the fake engine packed as a signed
// release of a build, and the feed's answer offering an archive.

#include "EngineSigning.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

namespace EngineReleases {

using namespace EngineSigning;

struct Entry
{
    QString path;
    QByteArray content;
    // "file", "dir" or "symlink" (content is the target).
    QString kind = QStringLiteral("file");
};

inline QByteArray zip(const QList<Entry> &entries)
{
    QByteArray out(8 * 1024 * 1024, '\0');
    size_t used = 0;
    archive *writer = archive_write_new();
    archive_write_set_format_zip(writer);
    archive_write_open_memory(writer, out.data(), size_t(out.size()), &used);
    for (const Entry &e : entries) {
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
            archive_entry_set_size(entry, e.content.size());
            archive_write_header(writer, entry);
            archive_write_data(writer, e.content.constData(), size_t(e.content.size()));
        }
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    out.resize(qsizetype(used));
    return out;
}

// The fake engine as an update of the given build, its manifest signed with the key.
inline QList<Entry> engineFiles(int build, const QString &version, const Key &key)
{
    QTemporaryDir dir;
    const QString frameworks = dir.filePath("Frameworks");
    QDir().mkpath(frameworks);
    QFile::copy(QStringLiteral(ORVO_FAKE_FRAMEWORKS "/libWebdeck.so"), frameworks + "/libWebdeck.so");
    write(frameworks + "/ExplorerRuntime.plist", plist(build, version));
    signFolder(frameworks, key);
    QList<Entry> entries{{"Frameworks/", {}, "dir"}};
    for (const QString &name : QDir(frameworks).entryList(QDir::Files))
        entries.append({"Frameworks/" + name, readAll(frameworks + '/' + name)});
    return entries;
}

inline QByteArray feed(int build, const QString &version, const QByteArray &archive, const QByteArray &signature,
                qint64 sizeDelta = 0)
{
    return QString::fromUtf8(R"({"release":{"build":%1,"version":"%2","size":%3,"sha256":"%4","signature":"%5"}})")
        .arg(build)
        .arg(version)
        .arg(archive.size() + sizeDelta)
        .arg(QString::fromLatin1(QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex()))
        .arg(QString::fromLatin1(signature.toBase64()))
        .toUtf8();
}

} // namespace EngineReleases
