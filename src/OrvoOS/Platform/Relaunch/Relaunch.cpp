#include "Platform/Relaunch/Relaunch.h"

#include <QCoreApplication>
#include <QProcess>

void Relaunch::now(const std::function<void()> &quit)
{
    relaunchWith(QStringLiteral("/bin/sh"), quit);
}

bool Relaunch::relaunchWith(const QString &shell, const std::function<void()> &quit)
{
    // On Linux this resolves /proc/self/exe, so the very binary that runs is started again.
    const QString executable = QCoreApplication::applicationFilePath();
    if (executable.isEmpty())
        return false;
    const QStringList arguments
        = waiterArguments(executable, QCoreApplication::applicationPid(), QCoreApplication::arguments().mid(1));
    if (!startWaiter(shell, arguments, environment(QProcessEnvironment::systemEnvironment())))
        return false;
    quit();
    return true;
}

bool Relaunch::startWaiter(const QString &shell, const QStringList &waiterArguments,
                           const QProcessEnvironment &environment)
{
    QProcess waiter;
    waiter.setProgram(shell);
    waiter.setArguments(waiterArguments);
    waiter.setProcessEnvironment(environment);
    waiter.setStandardInputFile(QProcess::nullDevice());
    waiter.setStandardOutputFile(QProcess::nullDevice());
    waiter.setStandardErrorFile(QProcess::nullDevice());
    return waiter.startDetached();
}

QProcessEnvironment Relaunch::environment(QProcessEnvironment current)
{
    current.remove(QStringLiteral("ORVO_SCRIPT"));
    current.remove(QStringLiteral("ORVO_SNAPSHOT_DIR"));
    return current;
}

QStringList Relaunch::waiterArguments(const QString &executable, qint64 pid, const QStringList &arguments,
                                      int maxPolls)
{
    static const QString script = QStringLiteral(
        "pid=$1; polls=$2; shift 2; n=0; "
        "while [ \"$n\" -lt \"$polls\" ] && kill -0 \"$pid\" 2>/dev/null; do sleep 0.1; n=$((n + 1)); done; "
        "exec \"$0\" \"$@\"");
    return QStringList{QStringLiteral("-c"), script, executable, QString::number(pid), QString::number(maxPolls)}
        + arguments;
}
