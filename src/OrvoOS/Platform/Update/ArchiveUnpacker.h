#pragma once

#include <QString>

// Unpacks a downloaded zip archive that has already been verified, into an existing empty folder,
// told what the archive may hold. Refuses names that are empty, absolute, hold "..", a backslash
// or lie outside the required top folder; links, devices and anything but plain files and
// folders; more entries or more bytes than allowed, counting the bytes written rather than the
// sizes the headers claim. Owners are dropped and modes reduced to 0644/0755. Blocking: run it
// off the main thread. A refusal can leave part of the content in the folder; the caller removes
// the folder.
namespace ArchiveUnpacker {

struct Rules
{
    // The first path component every entry must have; empty allows any.
    QString topFolder;
    qint64 maxBytes = 0;
    int maxEntries = 0;
};

enum class Result { unpacked, unreadable, unsafeEntry, tooLarge, fileSystem };

Result unpackZip(const QString &archivePath, const QString &folder, const Rules &rules);

} // namespace ArchiveUnpacker
