/*
 * Restarts the program by leaving a detached shell behind that outlives this process, polls its
 * pid and launches the executable once the pid is gone. Quitting goes through a replaceable
 * action, so the shutdown path can be installed from elsewhere.
 */
#include "Support/Relaunch/Relaunch.h"

#include <QCoreApplication>
#include <QProcess>

namespace {
std::function<void()> &quitAction()
{
    static std::function<void()> action;
    return action;
}
}

void Relaunch::now()
{
    const QString executable = QCoreApplication::applicationFilePath();
    if (executable.isEmpty())
        return;
    QProcess waiter;
    waiter.setProgram(QStringLiteral("/bin/sh"));
    waiter.setArguments(waiterArguments(executable, QCoreApplication::applicationPid()));
    waiter.setProcessEnvironment(environment(QProcessEnvironment::systemEnvironment()));
    waiter.setStandardOutputFile(QProcess::nullDevice());
    waiter.setStandardErrorFile(QProcess::nullDevice());
    // Quitting depends on the waiter having started; otherwise the program would end with nothing
    // left to bring it back.
    if (waiter.startDetached())
        quit();
}

void Relaunch::quit()
{
    if (quitAction())
        quitAction()();
    else
        QCoreApplication::quit();
}

void Relaunch::setQuitAction(std::function<void()> action)
{
    quitAction() = std::move(action);
}

QProcessEnvironment Relaunch::environment(QProcessEnvironment current)
{
    current.remove(QStringLiteral("ORVO_SCRIPT"));
    current.remove(QStringLiteral("ORVO_SNAPSHOT_DIR"));
    return current;
}

QStringList Relaunch::waiterArguments(const QString &executable, qint64 pid)
{
    // The paths travel as positional parameters, never inside the script text.
    static const QString script = QStringLiteral(
        "while kill -0 \"$1\" 2>/dev/null; do sleep 0.1; done; \"$0\" >/dev/null 2>&1 &");
    // After -c and the script, sh binds the next arguments to $0 and $1. Signal 0 delivers nothing
    // and just tests whether the pid exists.
    return {QStringLiteral("-c"), script, executable, QString::number(pid)};
}
