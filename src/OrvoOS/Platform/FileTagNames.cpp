#include "Platform/FileTagNames.h"

#include "Platform/HostFs.h"

#include <cerrno>
#include <sys/xattr.h>

namespace FileTagNames {

namespace {

constexpr const char *kAttribute = "user.xdg.tags";

} // namespace

QStringList read(const QString &path)
{
    const QByteArray file = HostFs::encodePath(path);
    QByteArray value;
    // The size can change between asking for it and reading; ERANGE means ask again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const ssize_t size = ::lgetxattr(file.constData(), kAttribute, nullptr, 0);
        if (size <= 0)
            return {};
        value.resize(size);
        const ssize_t got = ::lgetxattr(file.constData(), kAttribute, value.data(), value.size());
        if (got >= 0) {
            value.truncate(got);
            return QString::fromUtf8(value).split(QLatin1Char(','), Qt::SkipEmptyParts);
        }
        if (errno != ERANGE)
            return {};
    }
    return {};
}

bool write(const QString &path, const QStringList &names)
{
    for (const QString &name : names) {
        if (name.contains(QLatin1Char(',')))
            return false;
    }
    const QByteArray file = HostFs::encodePath(path);
    if (names.isEmpty())
        return ::lremovexattr(file.constData(), kAttribute) == 0 || errno == ENODATA;
    const QByteArray value = names.join(QLatin1Char(',')).toUtf8();
    return ::lsetxattr(file.constData(), kAttribute, value.constData(), value.size(), 0) == 0;
}

} // namespace FileTagNames
