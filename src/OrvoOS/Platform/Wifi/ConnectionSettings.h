#pragma once

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

// A NetworkManager connection as D-Bus carries it (a{sa{sv}}): settings by name, each a map of
// its properties.
using ConnectionSettings = QMap<QString, QVariantMap>;
Q_DECLARE_METATYPE(ConnectionSettings)
