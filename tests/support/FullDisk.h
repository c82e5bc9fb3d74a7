#pragma once

#include <QFile>
#include <QtGlobal>

#include <csignal>
#include <memory>
#include <sys/resource.h>

// The host's real disk as full, for every file this process writes while it lives: a write that
// would take a file past `bytes` puts in what fits and then fails (EFBIG), as a disk that fills
// mid-write does. Pipes and sockets are not files and go on as ever.
class FullDisk
{
public:
    explicit FullDisk(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        // The kernel would end the process with a signal as well as failing the write.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_before.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
};

// A file opened on a disk with no room left at all, whatever path it is asked for: every write, or
// the flush at the end, fails for want of space (ENOSPC), on the host's /dev/full.
inline std::unique_ptr<QIODevice> openOnFullDisk(const QString &)
{
    auto file = std::make_unique<QFile>(QStringLiteral("/dev/full"));
    if (!file->open(QIODevice::WriteOnly))
        return nullptr;
    return file;
}
