#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Archives made with the host's zip tool. Reads and writes the disk and waits for the tool: for a
// worker.
namespace HostArchive {

struct Made
{
    QString path; // the archive, once made
    std::optional<QString> failure;
};

// Zips the members (names in folder) into a partial beside them, and only once the tool has
// succeeded gives it the first free name of name's numbered form ("Archive 2.zip"): an archive's
// name is never taken by less than a whole archive. A failed archive leaves nothing.
Made zip(const QString &folder, const QString &name, const QStringList &members);

} // namespace HostArchive
