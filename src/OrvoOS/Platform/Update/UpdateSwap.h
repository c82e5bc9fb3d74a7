#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Replaces the installed program folder with a staged one after this process has ended. A dash
// script, started in a session of its own, waits until it can take the lock this process holds
// (so a reused process id cannot fool it) and holds it until the swap is done, then copies the
// staged folder beside the installed one, moves the installed one aside, moves the new one in and
// removes the old one; only then does it reopen the program, when asked. A failed step
// puts the old folder back, appends one line to the log, writes the status file (the build on its
// first line, the step that failed on the next; the next start reports it) and reopens the old
// version when asked; when even the move back fails, both copies are kept and said so. Every value
// reaches the script as a positional parameter, never as part of its text.
namespace UpdateSwap {

struct Job
{
    QString staged;
    QString installed;
    // The attempt's folder, removed once the new version is in place or the copy failed.
    QString unpacked;
    QString log;
    QString status;
    QString lock;
    // How long the script waits for the lock before leaving the install alone.
    int waitSeconds = 120;
    bool reopen = false;
    // The program and arguments that reopen the installed version.
    QStringList relaunch;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The staged build, named in the status file when the install fails.
    qint64 build = 0;
};

// The shell's arguments: "-c", the script, "sh", then the values and the relaunch command.
QStringList arguments(const Job &job);
// Starts the script through the shell, detached; false when it could not start.
bool start(const Job &job, const QString &shell = QStringLiteral("/bin/sh"));
// Whether this user may put another folder in the installed one's place: the folder holding it
// must let them add and rename entries, which a system-wide install does not. Blocks on the disk.
bool canReplace(const QString &installed);

} // namespace UpdateSwap

// An exclusive lock on a file, held by this process until it is released or the process ends; the
// descriptor is closed in every child, so no helper outlives the process holding it.
class ProcessLock
{
public:
    ProcessLock() = default;
    ~ProcessLock();
    ProcessLock(const ProcessLock &) = delete;
    ProcessLock &operator=(const ProcessLock &) = delete;

    // False when the file cannot be opened or another process holds it.
    bool hold(const QString &path);
    bool isHeld() const { return m_fd >= 0; }
    void release();

private:
    int m_fd = -1;
};
