#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>

// A user's photo file read whole, for decoding from memory. Only a regular file is read (a link
// followed): a pipe would hold its reader until a writer comes, a device would never end. The
// read runs on a thread of its own and the caller waits a limited time, so a read that never ends
// (a network mount that stopped answering) holds that thread alone.
namespace PhotoFile {

enum class Outcome { read, unreadable, tooLarge, tooSlow };

struct Contents
{
    Outcome outcome = Outcome::unreadable;
    QByteArray bytes;
    // Why nothing was read, for the log.
    QString reason;
};

// The file's bytes, if it is a regular file of at most maxBytes and reads within the limit:
// readNow() under withinLimit(), keyed by the path.
Contents read(const QString &path, qint64 maxBytes, std::chrono::milliseconds limit);

// What read() does on its thread: reads the file now, however long that takes.
Contents readNow(const QString &path, qint64 maxBytes);

// Runs `reading` on a thread of its own and waits at most `limit` for it: tooSlow when it has not
// ended by then, and the thread is left to end on its own. While an earlier reading of the same
// key is still going past the limit (its disk stopped answering), tooSlow at once, unread.
Contents withinLimit(const QString &key, std::function<Contents()> reading, std::chrono::milliseconds limit);

} // namespace PhotoFile
