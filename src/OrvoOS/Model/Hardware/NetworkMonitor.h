#pragma once

#include "Platform/NetworkReachability.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Whether the host is online. Until the host reports otherwise, and whenever it cannot tell, the
// host counts as online.
class NetworkMonitor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isOnline READ isOnline NOTIFY isOnlineChanged)

public:
    // Follows source, or the host's reachability when source is null.
    explicit NetworkMonitor(NetworkReachability *source = nullptr, QObject *parent = nullptr);

    static NetworkMonitor &shared();
    static NetworkMonitor *create(QQmlEngine *, QJSEngine *);

    bool isOnline() const { return m_isOnline; }

    // Offline only when the host says it has no network or no route beyond the local link.
    static bool countsAsOnline(NetworkReachability::Reachability reachability);

Q_SIGNALS:
    void isOnlineChanged();

private:
    void update(NetworkReachability::Reachability reachability);

    bool m_isOnline = true;
};
