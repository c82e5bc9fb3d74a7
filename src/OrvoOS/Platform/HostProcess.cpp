#include "Platform/HostProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char **environ;

namespace HostProcess {

namespace {

std::vector<char *> argumentVector(const QByteArray &program, const QList<QByteArray> &arguments)
{
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.constData()));
    for (const QByteArray &argument : arguments)
        argv.push_back(const_cast<char *>(argument.constData()));
    argv.push_back(nullptr);
    return argv;
}

} // namespace

Ended run(const QByteArray &program, const QList<QByteArray> &arguments, const QByteArray &workingFolder,
    int outputFd)
{
    Ended ended;
    std::vector<char *> argv = argumentVector(program, arguments);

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

bool startDetached(const QByteArray &program, const QList<QByteArray> &arguments)
{
    std::vector<char *> argv = argumentVector(program, arguments);
    // The tool reports a failed exec through this pipe; a successful exec closes it.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    // Between fork and exec only async-signal-safe calls: this process has other threads.
    const pid_t middle = ::fork();
    if (middle == 0) {
        const pid_t tool = ::fork();
        if (tool == 0) {
            ::execve(argv[0], argv.data(), environ);
            const int error = errno;
            (void)!::write(report[1], &error, sizeof error);
            ::_exit(127);
        }
        ::_exit(tool < 0 ? 1 : 0);
    }
    ::close(report[1]);
    bool started = false;
    if (middle > 0) {
        int status = 0;
        while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
        }
        int error = 0;
        ssize_t got;
        while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
        }
        started = WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
    }
    ::close(report[0]);
    return started;
}

} // namespace HostProcess
