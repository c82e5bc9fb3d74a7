#include "Platform/Relaunch/Relaunch.h"

#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <vector>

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
    QList<QByteArray> arguments{QFile::encodeName(shell)};
    for (const QString &argument : waiterArguments)
        arguments.append(argument.toLocal8Bit());
    QList<QByteArray> variables;
    for (const QString &variable : environment.toStringList())
        variables.append(variable.toLocal8Bit());
    const auto pointers = [](QList<QByteArray> &strings) {
        std::vector<char *> list;
        for (QByteArray &string : strings)
            list.push_back(string.data());
        list.push_back(nullptr);
        return list;
    };
    std::vector<char *> argv = pointers(arguments);
    std::vector<char *> envp = pointers(variables);

    // The waiter, and the instance it becomes, hold none of this process's descriptors: the
    // engine's helper processes end only once every copy of their channels to this process is
    // closed, and a copy kept in the new instance would keep them running beside it.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // Its own session, so that nothing aimed at this one's reaches it; signals as a new program
    // expects them.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, argv.front(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0;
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
