#pragma once

#include <QUrl>

// The maker's account API: the engine update feed and the coarse location by IP address are paths
// of it. The build's configuration names it (ORVO_ACCOUNT_API) for the core library's sources.
inline QUrl accountAPI()
{
    return QUrl(QStringLiteral(ORVO_ACCOUNT_API));
}
