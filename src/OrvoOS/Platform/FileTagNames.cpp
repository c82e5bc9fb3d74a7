#include "Platform/FileTagNames.h"

#include "Core/Localization/Localization.h"
#include "Platform/HostFs.h"

#include <cerrno>
#include <sys/xattr.h>

namespace FileTagNames {

namespace {

constexpr const char *kAttribute = "user.xdg.tags";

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
