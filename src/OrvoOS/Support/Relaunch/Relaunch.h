#pragma once

#include <QProcessEnvironment>
#include <QStringList>

#include <functional>

// Restarts the host program: a small shell waits until this process has exited and then starts
// the same executable again, so two instances never run at once.
struct Relaunch
{
    // Starts the waiter and, when it started, asks the program to quit; on failure nothing happens.
    static void now();
    // Asks the program to quit. The application's lifecycle installs its own quit path here
    // (engine shutdown first); without one the event loop simply ends.
    static void quit();
    static void setQuitAction(std::function<void()> action);

    // The environment of the new instance: a scripted run or snapshot output is not repeated.
    static QProcessEnvironment environment(QProcessEnvironment current);
    // The arguments of /bin/sh for the waiter: the executable is $0, the process to wait for $1.
    static QStringList waiterArguments(const QString &executable, qint64 pid);
};
