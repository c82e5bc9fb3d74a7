#include "Platform/AppPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace AppPaths {

QString supportDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1String("/OrvoOS");
}

QString cachesDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QLatin1String("/OrvoOS");
}

QString logsDir()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QLatin1String("/.local/state");
    return state + QLatin1String("/OrvoOS");
}

} // namespace AppPaths
