#pragma once

#include <QProcessEnvironment>
#include <QStringList>

#include <functional>

// Restarts the host program: a small detached shell waits until this process has exited and then
// starts the same executable again with the same arguments, so two instances never run at once.
struct Relaunch
{
    // How long the waiter polls the old process (every 0.1 s) before starting the new one anyway:
    // a process id reused by another program must not keep it waiting for ever.
    static constexpr int maxWaitPolls = 600;

    // Starts the waiter through /bin/sh and, when it started, quits through the given action (the
    // application's lifecycle passes its own quit path, engine shutdown first). When the waiter
    // cannot start the program keeps running and nothing is shown. Main thread only.
    static void now(const std::function<void()> &quit);
    // now() through the given shell; true when the waiter started and quit was called.
    static bool relaunchWith(const QString &shell, const std::function<void()> &quit);

    // The environment of the new instance: a scripted run or snapshot output is not repeated.
    static QProcessEnvironment environment(QProcessEnvironment current);
    // The arguments of the shell for the waiter. Every value is a positional parameter, never
    // part of the script text: $0 the executable, $1 the process to wait for, $2 the most polls,
    // then the arguments of the new instance.
    static QStringList waiterArguments(const QString &executable, qint64 pid, const QStringList &arguments = {},
                                       int maxPolls = maxWaitPolls);
    // Starts the waiter in a session of its own, with its output discarded and none of this
    // process's other descriptors; false when the shell cannot start.
    static bool startWaiter(const QString &shell, const QStringList &waiterArguments,
                            const QProcessEnvironment &environment);
};
