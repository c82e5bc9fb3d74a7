#pragma once

// Small helpers shared by the tests of the files model's listing, tags and search.

#include "FilesModelServices.h"
#include "TryWaits.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FilesFixtures {

using Services = FilesModelServices;

inline void touch(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
}

inline QUrl fileUrl(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

inline QStringList names(const QList<FileItem> &items)
{
    QStringList result;
    for (const FileItem &item : items)
        result.append(item.name);
    return result;
}

inline bool waitLoaded(FilesModel &model)
{
    return QTest::qWaitFor([&] { return !model.loading(); }, OrvoTest::kWaitMs);
}

// A fresh folder inside a folder of the private disk, removed with the returned object.
inline std::unique_ptr<QTemporaryDir> folderIn(const QUrl &parent, const QString &prefix = QStringLiteral("t-"))
{
    return std::make_unique<QTemporaryDir>(parent.toLocalFile() + QLatin1Char('/') + prefix + QStringLiteral("XXXXXX"));
}

// A file named by bytes: a name that is not valid UTF-8 can only be made this way.
inline bool writeRaw(const QByteArray &path, const QByteArray &content = {})
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    return ::close(fd) == 0 && written;
}

inline bool existsRaw(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

// A chain of folders "d" depth levels deep below root, made by descriptor (its deepest path is
// far longer than the host's path limit), with a file "bottom.txt" at the bottom.
inline bool makeChain(const QString &root, int depth, const QByteArray &content)
{
    if (::mkdir(QFile::encodeName(root).constData(), 0755) != 0)
        return false;
    int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; fd >= 0 && level < depth; ++level) {
        const int below = ::mkdirat(fd, "d", 0755) == 0 ? ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        ::close(fd);
        fd = below;
    }
    if (fd < 0)
        return false;
    const int file = ::openat(fd, "bottom.txt", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    const bool written = file >= 0 && ::write(file, content.constData(), size_t(content.size())) == content.size();
    if (file >= 0)
        ::close(file);
    ::close(fd);
    return written;
}

// How deep the chain below root goes and what its bottom file holds; none when it is broken.
inline std::optional<std::pair<int, QByteArray>> readChain(const QString &root)
{
    int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int depth = 0;
    for (int below; fd >= 0 && (below = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) >= 0; ++depth) {
        ::close(fd);
        fd = below;
    }
    if (fd < 0)
        return std::nullopt;
    const int file = ::openat(fd, "bottom.txt", O_RDONLY | O_CLOEXEC);
    ::close(fd);
    if (file < 0)
        return std::nullopt;
    char buffer[256];
    const ssize_t got = ::read(file, buffer, sizeof buffer);
    ::close(file);
    return std::make_pair(depth, QByteArray(buffer, got < 0 ? 0 : int(got)));
}

} // namespace FilesFixtures
