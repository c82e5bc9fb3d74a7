#include "Platform/HostArchive.h"

#include "Core/Localization/Localization.h"

#include "Platform/HostFs.h"
#include "Platform/HostFsTree.h"
#include "Platform/HostProcess.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString zipProgram()
{
    static const QString program = [] {
        const QString fixed = QStringLiteral("/usr/bin/zip");
        if (QFileInfo(fixed).isExecutable())
            return fixed;
        const QString found = QStandardPaths::findExecutable(QStringLiteral("zip"));
        return found.isEmpty() ? fixed : found;
    }();
    return program;
}

QString inFolder(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? QString(folder + name) : QString(folder + QLatin1Char('/') + name);
}

// The tool's status when it couldn't read some of the files it was given: the archive holds the
// others.
constexpr int kSomeFilesUnread = 18;

// What the members hold, as the tool stores it: every entry at every depth, links not followed;
// and the folders among them that can't be listed, whose contents no count knows.
struct Tally
{
    qsizetype entries = 0;
    qsizetype unlisted = 0;
};

bool isFolder(int dirFd, const HostFs::Tree::Name &name)
{
    if (name.type != DT_UNKNOWN)
        return name.type == DT_DIR;
    struct stat st;
    return ::fstatat(dirFd, name.bytes.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

// Listing a folder takes opening it for reading.
bool listable(int dirFd, const char *name)
{
    const int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

Tally tally(const QString &folder, const QStringList &members)
{
    Tally tally;
    const int dirFd = ::open(HostFs::encodePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return tally;
    using HostFs::Tree::Step;
    for (const QString &member : members) {
        const QByteArray name = HostFs::encodePath(member);
        ++tally.entries;
        struct stat st;
        if (::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode))
            continue;
        HostFs::Tree::Cursor cursor;
        if (!listable(dirFd, name.constData()) || cursor.open(dirFd, name.constData()) != 0) {
            ++tally.unlisted;
            continue;
        }
        const auto end = HostFs::Tree::walk(cursor, [&](const HostFs::Tree::Name &entry, int in, size_t) {
            ++tally.entries;
            if (!isFolder(in, entry))
                return Step::next;
            if (!listable(in, entry.bytes.constData())) {
                ++tally.unlisted;
                return Step::next;
            }
            return Step::descend;
        });
        if (end == HostFs::Tree::WalkEnd::unreadable)
            ++tally.unlisted;
    }
    ::close(dirFd);
    return tally;
}

// The entries of the archive at path; none when it can't be read back.
std::optional<qsizetype> entriesIn(const QString &path)
{
    const std::unique_ptr<archive, decltype(&archive_read_free)> reader(archive_read_new(), &archive_read_free);
    archive_read_support_format_zip_seekable(reader.get());
    if (archive_read_open_filename(reader.get(), HostFs::encodePath(path).constData(), 64 * 1024) != ARCHIVE_OK)
        return std::nullopt;
    qsizetype count = 0;
    archive_entry *entry = nullptr;
    for (;;) {
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            return count;
        // A name the library can't convert is still an entry.
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
            return std::nullopt;
        ++count;
    }
}

// How many entries the members hold that the archive doesn't. An archive that can't be read back
// is taken at the tool's word.
qsizetype leftOut(const QString &folder, const QStringList &members, const QString &archivePath, bool toolSaidSo)
{
    const Tally onDisk = tally(folder, members);
    const qsizetype missing = std::max<qsizetype>(0, onDisk.entries - entriesIn(archivePath).value_or(onDisk.entries));
    return std::max<qsizetype>(missing + onDisk.unlisted, toolSaidSo ? 1 : 0);
}

} // namespace

namespace HostArchive {

Made zip(const QString &folder, const QString &name, const QStringList &members)
{
    Made made;
    const HostFs::Partial partial = HostFs::makePartial(folder);
    if (partial.error) {
        made.failure = partial.error;
        return made;
    }
    // Every name goes to the tool as "./name", so none can read as an option; "-" writes the
    // archive to its output.
    QList<QByteArray> arguments{"-r", "-y", "-q", "-"};
    for (const QString &member : members)
        arguments.append("./" + HostFs::encodePath(member));
    const HostProcess::Ended ended
        = HostProcess::run(HostFs::encodePath(zipProgram()), arguments, HostFs::encodePath(folder), partial.fd);
    const bool flushed = ::fsync(partial.fd) == 0;
    const int flushError = errno;
    ::close(partial.fd);
    if (!ended.exitCode)
        made.failure = ended.error;
    else if (*ended.exitCode != 0 && *ended.exitCode != kSomeFilesUnread)
        made.failure = LF(QStringLiteral("The archive couldn’t be written (zip ended with status %lld)."), {qint64(*ended.exitCode)});
    else if (!flushed)
        made.failure = qt_error_string(flushError);
    else
        made.leftOut = leftOut(folder, members, partial.path, *ended.exitCode == kSomeFilesUnread);
    const auto [stem, extension] = HostFs::splitName(name);
    for (qint64 n = 1; !made.failure; ++n) {
        made.path = inFolder(HostFs::standardized(folder), HostFs::numberedName(stem, extension, n));
        const int error = HostFs::renameWithoutReplacing(partial.path, made.path);
        if (error == 0)
            break;
        if (error != EEXIST)
            made.failure = qt_error_string(error);
    }
    if (made.failure)
        HostFs::remove(partial.path);
    HostFs::partialDone(partial.path);
    return made;
}

} // namespace HostArchive
