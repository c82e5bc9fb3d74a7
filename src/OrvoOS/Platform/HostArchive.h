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
    // Entries below the members that the archive doesn't hold: ones that couldn't be read (a
    // folder that can't be listed counts once, whatever it holds) or that the tool passes over,
    // as pipes. The archive holds the rest.
    qsizetype leftOut = 0;
};

// Zips the members (names in folder) into a partial beside them, and only once the tool has
// succeeded gives it the first free name of name's numbered form ("Archive 2.zip"): an archive's
// name is never taken by less than a whole archive. A failed archive leaves nothing. What the
// members hold is counted afresh and against the archive, since the tool says nothing of a folder
// it could not list.
Made zip(const QString &folder, const QString &name, const QStringList &members);

} // namespace HostArchive
