#include "Platform/SessionBus.h"

#include <QFileInfo>

namespace SessionBus {

QByteArray addressFor(const QByteArray &given, const QString &runtimeDir)
{
    if (!given.isEmpty())
        return given;
    if (!runtimeDir.isEmpty() && QFileInfo(runtimeDir + QStringLiteral("/bus")).exists())
        return {};
    // An address type no client knows: every connection fails at once and none launches a bus.
    return QByteArrayLiteral("disabled:");
}

void keepToTheGivenBus()
{
    const QByteArray address = addressFor(qgetenv("DBUS_SESSION_BUS_ADDRESS"), qEnvironmentVariable("XDG_RUNTIME_DIR"));
    if (!address.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
}

} // namespace SessionBus
