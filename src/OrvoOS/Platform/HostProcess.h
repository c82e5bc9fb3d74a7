#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Runs a host tool to its end on the calling thread (a worker: it waits), or starts one detached.
// The arguments and the working folder are bytes, so names that are not valid UTF-8 reach the tool
// as the disk has them, which QProcess, re-encoding text, can't do. Input and errors are the program's own; the output
// goes to the descriptor given. The tool lives no longer than the program: however the program
// ends, even killed, the tool is killed with it.
namespace HostProcess {

struct Ended
{
    std::optional<int> exitCode; // none when the tool couldn't start or was killed
    QString error; // the host's text for that
};

Ended run(const QByteArray &program, const QList<QByteArray> &arguments, const QByteArray &workingFolder,
    int outputFd);

// Starts a host tool and leaves it to run on its own: it is no child of this process, so nothing
// waits for it or reaps it. Returns once the tool has started, false when it could not be.
bool startDetached(const QByteArray &program, const QList<QByteArray> &arguments);

} // namespace HostProcess
