#pragma once

#include "Platform/HostDisk.h"

#include <cerrno>
#include <mutex>
#include <optional>

// The host's disk with a limit a test sets: once the free space is set, a copy that needs more than
// is left fails as a full disk does and changes nothing. Everything else is the host's.
class HostFileSystemFake : public HostDisk
{
public:
    void setFreeSpace(qint64 bytes)
    {
        const std::lock_guard lock(m_mutex);
        m_free = bytes;
    }

    std::optional<QString> copy(const QString &from, const QString &to) override
    {
        {
            const std::lock_guard lock(m_mutex);
            if (m_free) {
                const qint64 needed = size(from);
                if (needed > *m_free)
                    return qt_error_string(ENOSPC);
                *m_free -= needed;
            }
        }
        return HostDisk::copy(from, to);
    }

private:
    std::mutex m_mutex;
    std::optional<qint64> m_free;
};
