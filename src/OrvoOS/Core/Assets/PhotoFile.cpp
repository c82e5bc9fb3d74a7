/*
 * Reads a file into memory under a size limit and a time limit. read() passes readNow() to
 * withinLimit(), which runs it on a detached thread and waits for the result in an object both
 * threads share. A table of give-up times by key, kept for the life of the process, turns later
 * calls away while an earlier reading is overdue.
 */
#include "Core/Assets/PhotoFile.h"

#include <QFile>
#include <QHash>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace PhotoFile {

namespace {

using Clock = std::chrono::steady_clock;

Contents failed(Outcome outcome, QString reason)
{
    return {outcome, {}, std::move(reason)};
}

QString systemError()
{
    // Must be asked right after the failed call, before another one such as ::close() can change
    // errno.
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

Contents readNow(const QString &path, qint64 maxBytes)
{
    // Without O_NONBLOCK opening a pipe waits for a writer; on a regular file it changes nothing.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failed(Outcome::unreadable, systemError());
    struct stat info;
    Contents contents;
    // Asks the open descriptor rather than the path, so the file checked is the file read even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        contents = failed(Outcome::unreadable, systemError());
    } else if (!S_ISREG(info.st_mode)) {
        contents = failed(Outcome::unreadable, QStringLiteral("not a regular file"));
    } else if (info.st_size > maxBytes) {
        contents = failed(Outcome::tooLarge, QStringLiteral("%1 bytes is more than a wallpaper may hold").arg(info.st_size));
    } else {
        contents.outcome = Outcome::read;
        // An empty file skips the loop and counts as read, with no bytes.
        contents.bytes.resize(qsizetype(info.st_size));
        qsizetype done = 0;
        // A file that grows as it is read is read to the size it had; one that shrinks, to its end.
        while (done < contents.bytes.size()) {
            const ssize_t got = ::read(fd, contents.bytes.data() + done, size_t(contents.bytes.size() - done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                // Replaces the whole contents, so bytes read before the error are dropped.
                contents = failed(Outcome::unreadable, systemError());
                break;
            }
            if (got == 0) {
                contents.bytes.truncate(done);
                break;
            }
            done += got;
        }
    }
    ::close(fd);
    return contents;
}

Contents withinLimit(const QString &key, std::function<Contents()> reading, std::chrono::milliseconds limit)
{
    // When each reading not ended yet is given up, by key. Never destroyed: a reading still stuck
    // as the process ends may yet come back to them.
    static auto *readingsLock = new std::mutex;
    static auto *readings = new QHash<QString, QList<Clock::time_point>>;
    const Clock::time_point now = Clock::now();
    const Clock::time_point givenUp = now + limit;
    {
        const std::lock_guard lock(*readingsLock);
        QList<Clock::time_point> &going = (*readings)[key];
        // Only overdue readings block. With a limit of 5 s and a reading begun at 0 s that hangs,
        // a call at 3 s starts a second thread and a call at 6 s fails at once.
        if (std::any_of(going.cbegin(), going.cend(), [now](Clock::time_point earlier) { return earlier < now; }))
            return failed(Outcome::tooSlow, QStringLiteral("an earlier read of the file has not ended"));
        going.append(givenUp);
    }
    const auto ended = [key, givenUp] {
        const std::lock_guard lock(*readingsLock);
        QList<Clock::time_point> &going = (*readings)[key];
        going.removeOne(givenUp);
        // Dropping empty lists keeps the table from growing with each path ever read.
        if (going.isEmpty())
            readings->remove(key);
    };
    // Shared with the reading thread, which may outlive this call.
    struct Handover
    {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<Contents> contents;
    };
    auto handover = std::make_shared<Handover>();
    try {
        // The thread owns all it captures, as the caller may be gone before it ends. `reading`
        // must not throw, since an exception leaving a thread ends the process. The table is
        // cleared before the result is handed over, so a caller that has its result no longer
        // finds this reading listed.
        std::thread([handover, reading = std::move(reading), ended] {
            Contents contents = reading();
            ended();
            const std::lock_guard lock(handover->mutex);
            handover->contents = std::move(contents);
            handover->done.notify_all();
        }).detach();
    } catch (const std::system_error &error) {
        // No thread will clear this entry, and left in place it would block the key for good once
        // its time had passed.
        ended();
        return failed(Outcome::unreadable, QString::fromLocal8Bit(error.what()));
    }
    std::unique_lock lock(handover->mutex);
    // The predicate covers a result that arrives before the wait begins, and wake-ups without one.
    if (!handover->done.wait_for(lock, limit, [&handover] { return handover->contents.has_value(); }))
        return failed(Outcome::tooSlow, QStringLiteral("the file did not finish reading in %1 s").arg(limit.count() / 1000.0));
    return std::move(*handover->contents);
}

Contents read(const QString &path, qint64 maxBytes, std::chrono::milliseconds limit)
{
    // The path is captured by value because the reading may outlive the caller's string.
    return withinLimit(path, [path, maxBytes] { return readNow(path, maxBytes); }, limit);
}

} // namespace PhotoFile
