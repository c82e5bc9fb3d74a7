#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Writing a file's whole new contents so that no failing or full disk ever leaves it short. The
// bytes go to a partial beside the file (HostFs::makePartial); every write, the flush to the disk
// and the close are checked, and only then does the partial take the file's place in one step. A
// reader sees the old contents or the new; a failure leaves the old file as it was and nothing
// beside it. Blocks on the disk; safe from any thread.
namespace WholeFile {

enum class Access {
    // A file already there keeps its permissions, and a link at the path is written through and
    // stays; a new file gets the host's default permissions.
    asBefore,
    // Owner-only (0600) from the first byte, whatever was there; a link at the path is replaced,
    // never followed.
    ownerOnly,
};

// None, or the host's localised reason.
std::optional<QString> write(const QString &path, const QByteArray &bytes, Access access = Access::asBefore);

} // namespace WholeFile
