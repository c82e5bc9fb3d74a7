/*
 * Declares the HostFileSystem that works on the real disk. It adds no fields to the interface, so
 * one object can serve many callers and its calls need no set order between them. The const
 * members read and the others change the disk.
 */
#pragma once

#include "Platform/HostFileSystem.h"

// The host's own file system, through HostFs, HostTrash and HostArchive, and the system's calls
// directly for what they don't cover.
class HostDisk : public HostFileSystem
{
public:
    std::optional<HostFs::Entry> entry(const QString &path) const override;
    HostFs::Listing list(const QString &folder, bool withKinds, bool withHidden, bool withTags) const override;
    std::optional<QStringList> names(const QString &folder) const override;
    bool exists(const QString &path) const override;
    bool isFolder(const QString &path, bool followLink) const override;
    bool isAlias(const QString &path) const override;
    std::optional<QString> resolveAlias(const QString &path) const override;
    std::optional<QString> realPath(const QString &path, QString *error) const override;
    bool sameEntry(const QString &a, const QString &b) const override;
    qint64 size(const QString &path) const override;
    // stopped is called without a check, here and in filesAllocatedSize, so it must hold a
    // function: calling an empty std::function throws.
    std::optional<qint64> allocatedSize(const QString &path, const std::function<bool()> &stopped) const override;
    std::optional<qint64> filesAllocatedSize(const QString &path, const std::function<bool()> &stopped) const override;
    std::optional<Identity> folderIdentity(const QString &path) const override;
    Dates dates(const QString &path) const override;
    QStringList tagNames(const QString &path) const override;
    // The caller owns the device, and destroying it closes the file. Check for null before use.
    std::unique_ptr<QIODevice> openToRead(const QString &path) const override;

    std::optional<QString> makeFolder(const QString &path) override;
    std::optional<QString> makeFolders(const QString &path) override;
    // Success looks different among the changes: 0 here, an empty optional from those that return
    // error text, and true from trash.
    int rename(const QString &from, const QString &to) override;
    std::optional<QString> writeWhole(const QString &path, const QByteArray &bytes) override;
    std::optional<QString> move(const QString &from, const QString &to) override;
    std::optional<QString> copy(const QString &from, const QString &to) override;
    std::optional<QString> remove(const QString &path) override;
    std::optional<QString> makeAlias(const QString &path, const QString &original) override;
    bool trash(const QString &path) override;
    HostArchive::Made zip(const QString &folder, const QString &name, const QStringList &members) override;
};
