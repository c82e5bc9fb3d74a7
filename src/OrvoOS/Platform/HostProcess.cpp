#include "Platform/HostProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char **environ;

namespace HostProcess {

namespace {

// In the child between fork and exec only calls that are safe there run: the reason it can't go
// on is handed back through a pipe that the exec closes.
[[noreturn]] void failInChild(int report)
{
    const int error = errno;
    const ssize_t written = ::write(report, &error, sizeof error);
    Q_UNUSED(written);
    ::_exit(127);
}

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

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        ended.error = qt_error_string(errno);
        return ended;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        // The tool ends with the program, however the program ends: killed, it leaves no tool
        // writing on. Should the program have ended already, the signal would never come.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
            ::_exit(127);
        if (::chdir(workingFolder.constData()) != 0)
            failInChild(report[1]);
        if (outputFd != STDOUT_FILENO && ::dup2(outputFd, STDOUT_FILENO) < 0)
            failInChild(report[1]);
        ::execve(program.constData(), argv.data(), environ);
        failInChild(report[1]);
    }
    ::close(report[1]);
    if (pid < 0) {
        ended.error = qt_error_string(errno);
        ::close(report[0]);
        return ended;
    }
    int notStarted = 0;
    ssize_t got;
    while ((got = ::read(report[0], &notStarted, sizeof notStarted)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            ended.error = qt_error_string(errno);
            return ended;
        }
    }
    if (got == sizeof notStarted)
        ended.error = qt_error_string(notStarted);
    else if (WIFEXITED(status))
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
            failInChild(report[1]);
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
