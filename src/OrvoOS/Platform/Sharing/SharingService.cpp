/*
 * Turns a service name and a list of URLs into an argument list, then finds the program on the
 * PATH and starts it detached.
 */
#include "Platform/Sharing/SharingService.h"

#include "Platform/HostFs.h"
#include "Platform/HostProcess.h"

#include <QStandardPaths>

namespace SharingService {

std::optional<Command> command(const QString &service, const QList<QUrl> &items)
{
    if (service != QLatin1String("Mail"))
        return std::nullopt;
    Command mail{QStringLiteral("xdg-email"), {}};
    for (const QUrl &item : items) {
        // Local paths are absolute, so none of them can read as an option.
        if (item.isLocalFile())
            mail.arguments << QByteArrayLiteral("--attach") << HostFs::encodePath(item.toLocalFile());
    }
    // Only local files add arguments, so a list of nothing but web links yields no command instead
    // of an empty message.
    if (mail.arguments.isEmpty())
        return std::nullopt;
    return mail;
}

bool perform(const QString &service, const QList<QUrl> &items)
{
    const auto run = command(service, items);
    if (!run)
        return false;
    const QString program = QStandardPaths::findExecutable(run->program);
    // The path is empty when the tool isn't installed, which also counts as not started.
    return !program.isEmpty() && HostProcess::startDetached(HostFs::encodePath(program), run->arguments);
}

} // namespace SharingService
