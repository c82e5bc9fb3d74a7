#include "Platform/HostFs.h"

#include "Support/Localization/Localization.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMimeDatabase>
#include <QStorageInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace HostFs {

namespace {

// Descriptions of the MIME types met in one listing; a folder's files mostly share a few types.
class KindCache
{
public:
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
        QMimeType type = m_db.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
        // Only a name no pattern knows costs a look at the content.
        if (type.isDefault() && st.st_size > 0)
            type = m_db.mimeTypeForFile(path, QMimeDatabase::MatchContent);
        return comment(type);
    }

private:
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
            it = m_comments.insert(name, type.comment());
        return *it;
    }

    QMimeDatabase m_db;
    QHash<QString, QString> m_comments;
};

Entry makeEntry(const QString &path, const QString &name, const struct stat &st, KindCache &kinds)
{
    Entry e;
    e.path = path;
    e.name = name;
    e.isDirectory = S_ISDIR(st.st_mode);
    e.isSymlink = S_ISLNK(st.st_mode);
    if (S_ISREG(st.st_mode) || e.isSymlink)
        e.size = qint64(st.st_size);
    e.modified = QDateTime::fromMSecsSinceEpoch(
        qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000, Qt::UTC);
    e.kind = kinds.forFile(path, name, st);
    return e;
}

QString joined(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString lastComponent(const QString &path)
{
    const QString clean = standardized(path);
    return clean.mid(clean.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

std::optional<Entry> entry(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    KindCache kinds;
    return makeEntry(standardized(path), lastComponent(path), st, kinds);
}

Listing list(const QString &folder)
{
    Listing result;
    const QString base = standardized(folder);
    const int fd = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        result.error = qt_error_string(errno);
        return result;
    }
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        result.error = qt_error_string(errno);
        ::close(fd);
        return result;
    }
    KindCache kinds;
    for (;;) {
        errno = 0;
        const dirent *d = ::readdir(dir);
        if (!d) {
            if (errno != 0) {
                result.error = qt_error_string(errno);
                result.entries.clear();
            }
            break;
        }
        if (d->d_name[0] == '.')
            continue; // ".", ".." and hidden names
        const QString name = QFile::decodeName(d->d_name);
        const QString path = joined(base, name);
        // By the directory's descriptor and the raw bytes, so names that are not valid UTF-8
        // still read their values.
        struct stat st;
        if (::fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            result.entries.append(makeEntry(path, name, st, kinds));
        } else {
            Entry bare;
            bare.path = path;
            bare.name = name;
            result.entries.append(std::move(bare));
        }
    }
    ::closedir(dir);
    return result;
}

QString displayName(const QString &path)
{
    const QString clean = standardized(path);
    if (clean == QLatin1String("/")) {
        static const QString label = QStorageInfo::root().name();
        return label.isEmpty() ? L(QStringLiteral("Computer")) : label;
    }
    return lastComponent(clean);
}

bool isAlias(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::optional<QString> resolveAlias(const QString &path)
{
    if (!isAlias(path))
        return std::nullopt;
    char resolved[PATH_MAX];
    if (!::realpath(QFile::encodeName(path).constData(), resolved))
        return std::nullopt; // dangling or a loop
    return QFile::decodeName(resolved);
}

QString standardized(const QString &path)
{
    return QDir::cleanPath(path);
}

bool contains(const QString &root, const QString &path)
{
    const QString r = standardized(root);
    const QString p = standardized(path);
    if (p == r)
        return true;
    return r == QLatin1String("/") ? p.startsWith(r) : p.startsWith(r + QLatin1Char('/'));
}

} // namespace HostFs
