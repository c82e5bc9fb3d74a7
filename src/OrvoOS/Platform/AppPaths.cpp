#include "Platform/AppPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace AppPaths {

QString supportDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/OrvoOS";
}

QString cachesDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/OrvoOS";
}

QString logsDir()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + "/.local/state";
    return state + "/OrvoOS";
}

} // namespace AppPaths
