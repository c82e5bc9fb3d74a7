#include "Platform/HostArchive.h"

#include "Core/Localization/Localization.h"

#include "Platform/HostFs.h"
#include "Platform/HostProcess.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <unistd.h>

namespace {

QString zipProgram()
{
    static const QString program = [] {
        const QString fixed = QStringLiteral("/usr/bin/zip");
        if (QFileInfo(fixed).isExecutable())
            return fixed;
        const QString found = QStandardPaths::findExecutable(QStringLiteral("zip"));
        return found.isEmpty() ? fixed : found;
    }();
    return program;
}

QString inFolder(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? QString(folder + name) : QString(folder + QLatin1Char('/') + name);
}

} // namespace

namespace HostArchive {

Made zip(const QString &folder, const QString &name, const QStringList &members)
{
    Made made;
    const HostFs::Partial partial = HostFs::makePartial(folder);
    if (partial.error) {
        made.failure = partial.error;
        return made;
    }
    // Every name goes to the tool as "./name", so none can read as an option; "-" writes the
    // archive to its output.
    QList<QByteArray> arguments{"-r", "-y", "-q", "-"};
    for (const QString &member : members)
        arguments.append("./" + HostFs::encodePath(member));
    const HostProcess::Ended ended
        = HostProcess::run(HostFs::encodePath(zipProgram()), arguments, HostFs::encodePath(folder), partial.fd);
    const bool flushed = ::fsync(partial.fd) == 0;
    const int flushError = errno;
    ::close(partial.fd);
    if (!ended.exitCode)
        made.failure = ended.error;
    else if (*ended.exitCode != 0)
        made.failure = LF(QStringLiteral("The archive couldn’t be written (zip ended with status %lld)."), {qint64(*ended.exitCode)});
    else if (!flushed)
        made.failure = qt_error_string(flushError);
    const auto [stem, extension] = HostFs::splitName(name);
    for (qint64 n = 1; !made.failure; ++n) {
        made.path = inFolder(HostFs::standardized(folder), HostFs::numberedName(stem, extension, n));
        const int error = HostFs::renameWithoutReplacing(partial.path, made.path);
        if (error == 0)
            break;
        if (error != EEXIST)
            made.failure = qt_error_string(error);
    }
    if (made.failure)
        HostFs::remove(partial.path);
    HostFs::partialDone(partial.path);
    return made;
}

} // namespace HostArchive
