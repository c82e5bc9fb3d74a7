#pragma once

// What a process has used so far, as the kernel counts it in /proc.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace OrvoTest {

// A figure in KiB of a process's status, this process's without a pid; -1 when it cannot be read.
inline qint64 statusKiB(const QByteArray &field, qint64 pid)
{
    QFile status(pid > 0 ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// A process's resident memory.
inline qint64 residentKiB(qint64 pid = 0)
{
    return statusKiB("VmRSS", pid);
}

// The part of it that is the process's own, backed by no file: heaps, stacks, private mappings.
inline qint64 anonymousKiB(qint64 pid = 0)
{
    return statusKiB("RssAnon", pid);
}

// utime + stime of a process, in clock ticks, from /proc/<pid>/stat; -1 when it is gone.
inline qint64 processTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The command name may hold spaces; fields after it count from the closing parenthesis.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.value(11).toLongLong() + fields.value(12).toLongLong();
}

} // namespace OrvoTest
