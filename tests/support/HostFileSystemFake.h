#pragma once

#include "Platform/HostDisk.h"

#include <QHash>
#include <QIODevice>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <optional>

// The host's disk with what a test sets on top of it. Once the free space is set, a copy or a whole
// write that needs more than is left fails as a full disk does and changes nothing. A path set to fail answers a
// rename from or to it, and a whole write of it, with that error, which a test running as root
// can't bring about on a real disk. While held, reads (listing or naming a folder's entries, opening a file, counting a
// size, reading tags, following a link to its original) wait for release(), as a slow disk keeps a
// worker, and heldReads() counts those waiting; so do whole writes into a folder whose writes are
// held, counted by heldWrites(). tagReads() counts the tag reads of single items asked for, held or
// not (a listing reads its entries' tags with them).
// Everything else is the host's.
class HostFileSystemFake : public HostDisk
{
public:
    void setFreeSpace(qint64 bytes)
    {
        const std::lock_guard lock(m_mutex);
        m_free = bytes;
    }

    void fail(const QString &path, int error)
    {
        const std::lock_guard lock(m_mutex);
        m_failures.insert(path, error);
    }

    void hold()
    {
        const std::lock_guard lock(m_mutex);
        m_held = true;
    }

    // Whole writes of files in the folder (or deeper) wait until release(), as a disk that stopped
    // answering keeps its writer; writes elsewhere go on.
    void holdWrites(const QString &folder)
    {
        const std::lock_guard lock(m_mutex);
        m_heldWrites = folder;
    }

    void release()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_held = false;
            m_heldWrites.reset();
        }
        m_released.notify_all();
    }

    std::optional<QString> copy(const QString &from, const QString &to) override
    {
        if (!take(size(from)))
            return qt_error_string(ENOSPC);
        return HostDisk::copy(from, to);
    }

    int rename(const QString &from, const QString &to) override
    {
        {
            const std::lock_guard lock(m_mutex);
            for (const QString &path : {from, to}) {
                if (const int error = m_failures.value(path))
                    return error;
            }
        }
        return HostDisk::rename(from, to);
    }

    HostFs::Listing list(const QString &folder, bool withKinds, bool withHidden, bool withTags) const override
    {
        waitWhileHeld();
        return HostDisk::list(folder, withKinds, withHidden, withTags);
    }

    std::optional<QStringList> names(const QString &folder) const override
    {
        waitWhileHeld();
        return HostDisk::names(folder);
    }

    std::optional<QString> writeWhole(const QString &path, const QByteArray &bytes) override
    {
        {
            std::unique_lock lock(m_mutex);
            if (m_heldWrites && path.startsWith(*m_heldWrites + QLatin1Char('/'))) {
                ++m_heldWriteCount;
                m_released.wait(lock, [this] { return !m_heldWrites; });
                --m_heldWriteCount;
            }
            if (const int error = m_failures.value(path))
                return qt_error_string(error);
        }
        if (!take(bytes.size()))
            return qt_error_string(ENOSPC);
        return HostDisk::writeWhole(path, bytes);
    }

    void succeed(const QString &path)
    {
        const std::lock_guard lock(m_mutex);
        m_failures.remove(path);
    }

    std::unique_ptr<QIODevice> openToRead(const QString &path) const override
    {
        waitWhileHeld();
        return HostDisk::openToRead(path);
    }

    std::optional<qint64> allocatedSize(const QString &path, const std::function<bool()> &stopped) const override
    {
        waitWhileHeld();
        return HostDisk::allocatedSize(path, stopped);
    }

    // A link's own entry is read as ever: it is its original that lies where the disk hangs.
    std::optional<QString> resolveAlias(const QString &path) const override
    {
        if (HostDisk::isAlias(path))
            waitWhileHeld();
        return HostDisk::resolveAlias(path);
    }

    QStringList tagNames(const QString &path) const override
    {
        m_tagReads.fetch_add(1);
        waitWhileHeld();
        return HostDisk::tagNames(path);
    }

    int tagReads() const { return m_tagReads.load(); }
    int heldReads() const { return m_heldReads.load(); }
    int heldWrites() const { return m_heldWriteCount.load(); }

private:
    // False when the disk has less room than needed; what fits is taken.
    bool take(qint64 needed)
    {
        const std::lock_guard lock(m_mutex);
        if (!m_free)
            return true;
        if (needed > *m_free)
            return false;
        *m_free -= needed;
        return true;
    }

    void waitWhileHeld() const
    {
        std::unique_lock lock(m_mutex);
        ++m_heldReads;
        m_released.wait(lock, [this] { return !m_held; });
        --m_heldReads;
    }

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_released;
    std::optional<qint64> m_free;
    QHash<QString, int> m_failures;
    bool m_held = false;
    std::optional<QString> m_heldWrites;
    std::atomic<int> m_heldWriteCount{0};
    mutable std::atomic<int> m_tagReads{0};
    mutable std::atomic<int> m_heldReads{0};
};
