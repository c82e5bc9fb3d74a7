#pragma once

#include <QString>

#include <functional>

// Visits every entry below a folder, depth first, each folder before its contents, the way a
// file browser's recursive search sees the tree: hidden (dot) names and everything in them are
// skipped, symbolic links are visited but never followed, and one sub-tree can be left out. Only
// one folder is open at a time, however deep the tree. Safe to call from any thread.
namespace FolderTree {

struct Visit
{
    QString path;
    QString name;
    bool isDirectory = false;
};

// visit returns false to stop the walk. Returns false when root itself cannot be read.
bool walk(const QString &root, const QString &excluded, const std::function<bool(const Visit &)> &visit);

} // namespace FolderTree
