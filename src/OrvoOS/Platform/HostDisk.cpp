#include "Platform/HostDisk.h"

#include "Platform/HostTrash.h"


std::optional<HostFs::Entry> HostDisk::entry(const QString &path) const
{
    return HostFs::entry(path);
}

HostFs::Listing HostDisk::list(const QString &folder, bool withKinds, bool withHidden) const
{
    return HostFs::list(folder, withKinds, withHidden);
}

std::optional<QStringList> HostDisk::names(const QString &folder) const
{
    return HostFs::names(folder);
}

bool HostDisk::exists(const QString &path) const
{
    return HostFs::exists(path);
}

bool HostDisk::isFolder(const QString &path, bool followLink) const
{
    return HostFs::isFolder(path, followLink);
}

bool HostDisk::isAlias(const QString &path) const
{
    return HostFs::isAlias(path);
}

std::optional<QString> HostDisk::resolveAlias(const QString &path) const
{
    return HostFs::resolveAlias(path);
}

std::optional<QString> HostDisk::realPath(const QString &path, QString *error) const
{
    return HostFs::realPath(path, error);
}

bool HostDisk::sameEntry(const QString &a, const QString &b) const
{
    return HostFs::sameEntry(a, b);
}

qint64 HostDisk::size(const QString &path) const
{
    return HostFs::size(path);
}

std::optional<QString> HostDisk::makeFolder(const QString &path)
{
    return HostFs::makeFolder(path);
}

std::optional<QString> HostDisk::makeFolders(const QString &path)
{
    return HostFs::makeFolders(path);
}

std::optional<QString> HostDisk::move(const QString &from, const QString &to)
{
    return HostFs::move(from, to);
}

std::optional<QString> HostDisk::copy(const QString &from, const QString &to)
{
    return HostFs::copy(from, to);
}

std::optional<QString> HostDisk::remove(const QString &path)
{
    return HostFs::remove(path);
}

std::optional<QString> HostDisk::makeAlias(const QString &path, const QString &original)
{
    return HostFs::makeAlias(path, original);
}

bool HostDisk::trash(const QString &path)
{
    return HostTrash::trash(path);
}

HostArchive::Made HostDisk::zip(const QString &folder, const QString &name, const QStringList &members)
{
    return HostArchive::zip(folder, name, members);
}
