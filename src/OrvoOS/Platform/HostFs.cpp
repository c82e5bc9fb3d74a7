/*
 * Reads the host's entries and folders, and works out paths and names as text. list gathers a
 * folder's names through one descriptor and then fills in the entries in chunks, while entry reads
 * a single path; both build their result in makeEntry, with a KindCache when kinds are wanted.
 * Paths are standardized before they are split or compared as text, and encoded to bytes before
 * they reach the system. New names are fitted by their encoded bytes, not by their characters.
 */
#include "Platform/HostFs.h"
#include "Platform/FileTagNames.h"
#include "Platform/NameTypes.h"

#include "Core/Localization/Localization.h"
#include "Core/WorkScheduler/InChunks.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTextBoundaryFinder>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace HostFs {

namespace {

// Folders of fewer than twice this many entries are listed by one thread.
constexpr qsizetype kParallelFrom = 1000;

// Descriptions of the types met in one listing; a folder's files mostly share a few.
class KindCache
{
public:
    // The mode settles everything but regular files, then the name, then the executable bits, and
    // the content comes last because it costs a read. A file with an unknown name and mode 0755 is
    // thus never opened.
    QString forFile(const QString &path, const QString &name, const struct stat &st)
    {
        if (S_ISDIR(st.st_mode))
            return comment(QStringLiteral("inode/directory"));
        if (S_ISLNK(st.st_mode))
            return comment(QStringLiteral("inode/symlink"));
        if (S_ISFIFO(st.st_mode))
            return comment(QStringLiteral("inode/fifo"));
        if (S_ISSOCK(st.st_mode))
            return comment(QStringLiteral("inode/socket"));
        if (S_ISCHR(st.st_mode))
            return comment(QStringLiteral("inode/chardevice"));
        if (S_ISBLK(st.st_mode))
            return comment(QStringLiteral("inode/blockdevice"));
        const QMimeType type = m_names.forName(name);
        // An empty file has no content to look at, so it keeps the default type.
        if (!type.isDefault() || st.st_size == 0)
            return comment(type);
        // A name no pattern knows: a program by its mode, like a file browser, else by a look at
        // the content (reading every program of a bin folder would take seconds).
        if (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH))
            return comment(QStringLiteral("application/x-executable"));
        return comment(byContent(path));
    }

private:
    // Opened here, by the path's own bytes; Qt would open the name it reads lossily.
    QMimeType byContent(const QString &path)
    {
        // The entry may have been replaced since its stat: O_NOFOLLOW refuses a link, and
        // O_NONBLOCK keeps a FIFO from holding the listing up.
        const int fd = ::open(encodePath(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        // A file that can't be opened, as for want of permission, is described as plain binary
        // data.
        if (fd < 0)
            return m_db.mimeTypeForName(QStringLiteral("application/octet-stream"));
        QFile file;
        file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
        return m_db.mimeTypeForData(&file);
    }

    // Looks in the cache first, which saves the database lookup for types already met.
    QString comment(const QString &mimeName)
    {
        const auto it = m_comments.constFind(mimeName);
        if (it != m_comments.constEnd())
            return *it;
        return comment(m_db.mimeTypeForName(mimeName));
    }

    QString comment(const QMimeType &type)
    {
        const QString name = type.name();
        auto it = m_comments.find(name);
        if (it == m_comments.end())
            it = m_comments.insert(name, kindText(type));
        return *it;
    }

    QMimeDatabase m_db;
    NameTypes m_names;
    // Descriptions by MIME name, filled on first use without a lock, so a cache must stay with one
    // thread.
    QHash<QString, QString> m_comments;
};

// name still carries its stray bytes and is made presentable here; path keeps them, so the entry
// can be reached again. Without kinds the kind stays empty.
Entry makeEntry(const QString &path, const QString &name, const struct stat &st, KindCache *kinds)
{
    Entry e;
    e.path = path;
    e.name = shownName(name);
    e.isDirectory = S_ISDIR(st.st_mode);
    e.isSymlink = S_ISLNK(st.st_mode);
    // For a link this is the length of its target's text. Folders, pipes and devices keep no size.
    if (S_ISREG(st.st_mode) || e.isSymlink)
        e.size = qint64(st.st_size);
    e.modified = QDateTime::fromMSecsSinceEpoch(
        qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000, Qt::UTC);
    if (kinds)
        e.kind = kinds->forFile(path, e.name, st);
    return e;
}

// The root already ends in a slash: "/" and "a" give "/a", not "//a".
QString joined(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? QString(folder + name)
                                             : QString(folder + QLatin1Char('/') + name);
}

// "/a/b/" gives "b"; "/" gives an empty string.
QString lastComponent(const QString &path)
{
    const QString clean = standardized(path);
    return clean.mid(clean.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

std::optional<Entry> entry(const QString &path)
{
    struct stat st;
    if (::lstat(encodePath(path).constData(), &st) != 0)
        return std::nullopt;
    KindCache kinds;
    return makeEntry(standardized(path), lastComponent(path), st, &kinds);
}

Listing list(const QString &folder, bool withKinds, bool withHidden, bool withTags)
{
    Listing result;
    const QString base = standardized(folder);
    const QByteArray rawBase = encodePath(base);
    // Without O_NOFOLLOW, a link to a folder is listed as that folder.
    const int fd = ::open(rawBase.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        result.error = qt_error_string(errno);
        return result;
    }
    // On success dir owns fd, and closedir closes both.
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        result.error = qt_error_string(errno);
        ::close(fd);
        return result;
    }
    // The names first, then their entries, in runs on several workers where the disk keeps the
    // reader waiting: looking at each entry is nearly all of a listing's time, and on a slow mount
    // most of that is waiting.
    std::string names;
    // Offsets, not pointers, since the string's bytes move as it grows. The names "a" and "bc"
    // start at 0 and 2.
    std::vector<size_t> starts;
    for (;;) {
        // readdir returns null both at the end and on failure; only errno, cleared beforehand,
        // tells them apart.
        errno = 0;
        const dirent *d = ::readdir(dir);
        if (!d) {
            if (errno != 0) {
                // The entries are still empty here, so a folder read only in part gives an error
                // and no partial list.
                result.error = qt_error_string(errno);
                ::closedir(dir);
                return result;
            }
            break;
        }
        if (d->d_name[0] == '.' && (!withHidden || std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0))
            continue;
        starts.push_back(names.size());
        // The terminating zero is kept, so that each name can go to fstatat straight from the
        // buffer.
        names.append(d->d_name, std::strlen(d->d_name) + 1);
    }
    // Sized before the work is shared out: each run writes only its own indices, which needs no
    // lock and keeps the directory's order.
    result.entries.resize(qsizetype(starts.size()));
    Entry *entries = result.entries.data();
    // The runs use fd, names and starts, so the folder may be closed only after this call.
    inChunksWhereWaiting(qsizetype(starts.size()), kParallelFrom, [&](qsizetype begin, qsizetype end) {
        // One cache for each run, as it changes while it is used.
        std::optional<KindCache> kinds;
        if (withKinds)
            kinds.emplace();
        for (qsizetype i = begin; i < end; ++i) {
            const char *raw = names.data() + starts[size_t(i)];
            const QString name = decodePath(raw, qsizetype(std::strlen(raw)));
            const QString path = joined(base, name);
            struct stat st;
            if (::fstatat(fd, raw, &st, AT_SYMLINK_NOFOLLOW) == 0) {
                entries[i] = makeEntry(path, name, st, kinds ? &*kinds : nullptr);
            } else {
                // The entry may have gone since its name was read; it is still listed, with path
                // and name only.
                entries[i].path = path;
                entries[i].name = shownName(name);
            }
            if (withTags)
                entries[i].tags = FileTagNames::readIn(fd, rawBase, raw);
        }
    });
    ::closedir(dir);
    return result;
}

QString displayName(const QString &path)
{
    const QString clean = standardized(path);
    if (clean == QLatin1String("/")) {
        // Read once, at the first call for the root, and kept while the program runs.
        static const QString label = QStorageInfo::root().name();
        return label.isEmpty() ? L(QStringLiteral("Computer")) : label;
    }
    return shownName(lastComponent(clean));
}

bool isAlias(const QString &path)
{
    struct stat st;
    return ::lstat(encodePath(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::optional<QString> resolveAlias(const QString &path)
{
    // realPath would resolve an ordinary path as well, so anything but a link is turned away
    // first.
    if (!isAlias(path))
        return std::nullopt;
    return realPath(path); // none for a dangling link or a loop
}

std::optional<QString> realPath(const QString &path, QString *error)
{
    char resolved[PATH_MAX];
    if (!::realpath(encodePath(path).constData(), resolved)) {
        // error is written only on failure; a caller's text is left alone on success.
        if (error)
            *error = qt_error_string(errno);
        return std::nullopt;
    }
    return decodePath(QByteArray(resolved));
}

bool sameEntry(const QString &a, const QString &b)
{
    struct stat sa;
    struct stat sb;
    // Hard links to one file share device and inode, so they too compare equal. If either path
    // can't be read the answer is false, even for the same path twice.
    return ::lstat(encodePath(a).constData(), &sa) == 0 && ::lstat(encodePath(b).constData(), &sb) == 0
        && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

QString standardized(const QString &path)
{
    // Works on the text alone and looks up no link: "/link/../c" becomes "/c" wherever link
    // points.
    return QDir::cleanPath(path);
}

QString parentPath(const QString &path)
{
    const QString clean = standardized(path);
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    // "/a" has its slash at 0 and a bare "a" has none (-1); both give "/", while "/a/b" gives
    // "/a".
    return slash <= 0 ? QStringLiteral("/") : clean.left(slash);
}

bool contains(const QString &root, const QString &path)
{
    const QString r = standardized(root);
    const QString p = standardized(path);
    if (p == r)
        return true;
    // The added slash keeps "/ab" out of "/a". The root already ends in one, and a second would
    // match nothing.
    return r == QLatin1String("/") ? p.startsWith(r) : p.startsWith(r + QLatin1Char('/'));
}

std::pair<QString, QString> splitName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return {name, QString()};
    return {name.left(dot), name.mid(dot + 1)};
}

namespace {

// The longest start of the text, in whole characters, that holds at most room bytes on the disk.
// A name's stray bytes are a character each.
QString fittedStart(const QString &text, qsizetype room)
{
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype used = 0;
    qsizetype kept = 0;
    // toNextBoundary gives -1 past the end, which ends the loop, at once for an empty text.
    for (qsizetype end = characters.toNextBoundary(); end > 0; end = characters.toNextBoundary()) {
        // With room for 3 bytes, "aéb" (é as one character of 2 bytes) adds up to 1, 3, then 4, so
        // "aé" is kept. No room, or less than none, keeps nothing.
        used += encodePath(text.mid(kept, end - kept)).size();
        if (used > room)
            break;
        kept = end;
    }
    return text.left(kept);
}

} // namespace

QString fittedName(const QString &stem, const QString &middle, const QString &extension, qsizetype maxBytes)
{
    // With maxBytes 10, "document", " 2" and "txt" leave a room of 7: the stem gets 4 bytes and
    // the result is "docu 2.txt".
    const qsizetype room = maxBytes - encodePath(middle).size() - (extension.isEmpty() ? 0 : 1);
    QString keptStem = fittedStart(stem, room - encodePath(extension).size());
    // The extension left the stem no space, so the first character is placed before it: at 10
    // bytes, "ab", " 2" and "longext" give "a 2.longex".
    if (keptStem.isEmpty())
        keptStem = fittedStart(stem.left(QTextBoundaryFinder(QTextBoundaryFinder::Grapheme, stem).toNextBoundary()), room);
    const QString keptExtension = fittedStart(extension, room - encodePath(keptStem).size());
    // With nothing left of the extension, its dot is dropped too.
    if (keptExtension.isEmpty())
        return keptStem + middle;
    return keptStem + middle + QLatin1Char('.') + keptExtension;
}

QString numberedName(const QString &stem, const QString &extension, qint64 n, qsizetype maxBytes)
{
    // The space belongs to the number, so 1 gives "a.txt" and 2 gives "a 2.txt".
    const QString number = n == 1 ? QString() : QLatin1Char(' ') + QString::number(n);
    return fittedName(stem, number, extension, maxBytes);
}

} // namespace HostFs
