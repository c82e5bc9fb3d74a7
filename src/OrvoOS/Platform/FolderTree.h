#pragma once

#include <QString>

#include <functional>

// Visits every entry below a folder, depth first, each folder before its contents, the way a
// file browser's recursive search sees the tree: hidden (dot) names and everything in them are
// skipped, symbolic links are visited but never followed, and one sub-tree can be left out. The
// walk keeps its own stack and a few folders open, however deep the tree; paths are HostFs paths
// (names that are not UTF-8 keep their bytes). Safe to call from any thread.
namespace FolderTree {

struct Visit
{
    QString path;
    QString name; // as shown
    bool isDirectory = false;
};

// visit returns false to stop the walk. Returns false when root itself cannot be read.
bool walk(const QString &root, const QString &excluded, const std::function<bool(const Visit &)> &visit);

} // namespace FolderTree
