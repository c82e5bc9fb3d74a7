#include "UnansweringFolder.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

QString failed(const char *what)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

UnansweringFolder::UnansweringFolder(const QString &path)
    : m_path(path)
{
    // Once per thread: its mounts from now on are its own, and go with the last process that sees them.
    static thread_local const QString isolated = [] {
        if (::unshare(CLONE_NEWNS) != 0)
            return failed("no mount namespace of its own");
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return failed("mounts not made private");
        return QString();
    }();
    if (!isolated.isEmpty()) {
        m_error = isolated;
        return;
    }
    m_device = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (m_device < 0) {
        m_error = failed("/dev/fuse");
        return;
    }
    // Nothing ever reads the device: the file system's start is never answered, and every call
    // waits for it.
    const QByteArray options = "fd=" + QByteArray::number(m_device) + ",rootmode=40000,user_id="
                               + QByteArray::number(::getuid()) + ",group_id=" + QByteArray::number(::getgid());
    if (::mount("unanswering", QFile::encodeName(path).constData(), "fuse.unanswering", MS_NOSUID | MS_NODEV,
                options.constData())
        != 0) {
        m_error = failed("FUSE not mounted");
        ::close(m_device);
        m_device = -1;
    }
}

UnansweringFolder::~UnansweringFolder()
{
    if (!m_error.isEmpty())
        return;
    fail();
    ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
}

void UnansweringFolder::fail()
{
    if (m_device < 0)
        return;
    // Closing the device ends the file system.
    ::close(m_device);
    m_device = -1;
}
