#include "Platform/FileTagNames.h"

#include "Core/Localization/Localization.h"
#include "Platform/HostFs.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

// Linux 6.13 reads an attribute relative to an open folder; the C library may not name it yet.
#ifndef SYS_getxattrat
#define SYS_getxattrat 464
#endif

namespace FileTagNames {

namespace {

constexpr const char *kAttribute = "user.xdg.tags";

// Most items carry a short list or none: one read into a small buffer answers them, and only a
// longer list asks for its size first.
constexpr ssize_t kShortList = 256;

std::atomic<bool> relativeReadsWork{true};

struct XattrArgs
{
    quint64 value = 0;
    quint32 size = 0;
    quint32 flags = 0;
};

ssize_t attributeAt(int folderFd, const char *name, char *value, size_t size)
{
    XattrArgs args;
    args.value = reinterpret_cast<quintptr>(value);
    args.size = quint32(size);
    return ::syscall(SYS_getxattrat, folderFd, name, AT_SYMLINK_NOFOLLOW, kAttribute, &args, sizeof args);
}

QStringList parsed(const char *value, ssize_t size)
{
    return QString::fromUtf8(value, size).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// The list by a read function (value, size) -> bytes read, as getxattr answers.
template <typename Read>
QStringList readWith(Read readAttribute)
{
    char shortValue[kShortList];
    const ssize_t got = readAttribute(shortValue, sizeof shortValue);
    if (got >= 0)
        return parsed(shortValue, got);
    if (errno != ERANGE)
        return {};
    QByteArray value;
    // The size can change between asking for it and reading; ERANGE means ask again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = readAttribute(nullptr, 0);
        if (size <= 0)
            return {};
        value.resize(size);
        const ssize_t read = readAttribute(value.data(), size_t(value.size()));
        if (read >= 0)
            return parsed(value.constData(), read);
        if (errno != ERANGE)
            return {};
    }
    return {};
}

QStringList readByPath(const char *path)
{
    return readWith([path](char *value, size_t size) { return ::lgetxattr(path, kAttribute, value, size); });
}

bool refuse(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return false;
}

} // namespace

bool isValidName(const QString &name)
{
    return !name.contains(QLatin1Char(',')) && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0))
        && name != QLatin1String(".") && name != QLatin1String("..");
}

QStringList read(const QString &path)
{
    return readByPath(HostFs::encodePath(path).constData());
}

QStringList readIn(int folderFd, const QByteArray &folder, const char *name)
{
    if (relativeReadsWork.load(std::memory_order_relaxed)) {
        errno = 0;
        QStringList names = readWith([folderFd, name](char *value, size_t size) {
            return attributeAt(folderFd, name, value, size);
        });
        // An older kernel lacks the call, and a sandbox's filter may refuse calls it doesn't know.
        if (errno != ENOSYS && errno != EPERM)
            return names;
        relativeReadsWork.store(false, std::memory_order_relaxed);
    }
    const QByteArray path = folder.endsWith('/') ? QByteArray(folder + name) : QByteArray(folder + '/' + name);
    return readByPath(path.constData());
}

bool write(const QString &path, const QStringList &names, QString *reason)
{
    for (const QString &name : names) {
        if (!isValidName(name))
            return refuse(reason, LF(QStringLiteral("The tag name “%@” can’t be used."), {name}));
    }
    const QByteArray file = HostFs::encodePath(path);
    if (names.isEmpty()) {
        if (::lremovexattr(file.constData(), kAttribute) == 0 || errno == ENODATA)
            return true;
        return refuse(reason, qt_error_string(errno));
    }
    const QByteArray value = names.join(QLatin1Char(',')).toUtf8();
    if (::lsetxattr(file.constData(), kAttribute, value.constData(), value.size(), 0) == 0)
        return true;
    // The kernel caps every attribute, and most file systems keep far less with one item.
    if (errno == E2BIG || errno == ENOSPC || errno == ERANGE)
        return refuse(reason, L(QStringLiteral("The tags are too long to be kept with the item.")));
    return refuse(reason, qt_error_string(errno));
}

} // namespace FileTagNames
