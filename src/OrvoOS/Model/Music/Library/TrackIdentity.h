#pragma once

#include <QString>

// A song's id: "file-" and the base-36 form of a 64-bit hash (h × 33 + c from 5381) over the
// Unicode scalars of its file's path. The path is the HostFs path, so two names that differ only
// in bytes that are not UTF-8 still get two ids.
QString trackID(const QString &path);
