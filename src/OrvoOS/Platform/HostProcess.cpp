#include "Platform/HostProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char **environ;

namespace HostProcess {

Ended run(const QByteArray &program, const QList<QByteArray> &arguments, const QByteArray &workingFolder,
    int outputFd)
{
    Ended ended;
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.constData()));
    for (const QByteArray &argument : arguments)
        argv.push_back(const_cast<char *>(argument.constData()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, workingFolder.constData());
    if (outputFd != STDOUT_FILENO)
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    pid_t pid = -1;
    const int started = ::posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        ended.error = qt_error_string(started);
        return ended;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            ended.error = qt_error_string(errno);
            return ended;
        }
    }
    if (WIFEXITED(status))
        ended.exitCode = WEXITSTATUS(status);
    else
        ended.error = QString::fromLocal8Bit(::strsignal(WTERMSIG(status)));
    return ended;
}

} // namespace HostProcess
