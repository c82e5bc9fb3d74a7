#pragma once

#include "Platform/HostFs.h"

#include <QString>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A chain of folders whose full path is longer than the host allows a path to be: made folder by
// folder through descriptors, so nothing can watch it by its path.
inline void makeTooDeepFolders(const QString &root)
{
    int fd = ::open(HostFs::encodePath(root).constData(), O_DIRECTORY | O_RDONLY);
    QVERIFY(fd >= 0);
    const QByteArray name(250, 'd');
    for (int depth = 0; depth < 20; ++depth) {
        QVERIFY(::mkdirat(fd, name.constData(), 0755) == 0);
        const int next = ::openat(fd, name.constData(), O_DIRECTORY | O_RDONLY);
        ::close(fd);
        fd = next;
        QVERIFY(fd >= 0);
    }
    ::close(fd);
}
