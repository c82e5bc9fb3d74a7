#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The host's sharing services by the names the menus give them. Mail composes a message with the
// files attached through the desktop's mail helper; the host has no AirDrop or Messages, so those
// names have no service.
namespace SharingService {

// Arguments are the bytes the tool gets: a file name that is not UTF-8 reaches it as the disk
// has it.
struct Command
{
    QString program;
    QList<QByteArray> arguments;
};

// How the service would be run for the items, as an argument list; none for an unknown service
// or when no item is a local file.
std::optional<Command> command(const QString &service, const QList<QUrl> &items);
// Starts the service for the items without waiting for it; false when there is none or the tool
// could not be started.
bool perform(const QString &service, const QList<QUrl> &items);

} // namespace SharingService
