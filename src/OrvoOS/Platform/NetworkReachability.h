#pragma once

#include <QNetworkInformation>
#include <QObject>

// The host's network reachability. The host implementation follows QNetworkInformation; where no
// backend can be loaded it stays Unknown for good.
class NetworkReachability : public QObject
{
    Q_OBJECT

public:
    using Reachability = QNetworkInformation::Reachability;

    explicit NetworkReachability(QObject *parent = nullptr) : QObject(parent) {}

    virtual Reachability reachability() const = 0;

Q_SIGNALS:
    void reachabilityChanged(QNetworkInformation::Reachability reachability);
};

class NetworkReachabilityHost final : public NetworkReachability
{
    Q_OBJECT

public:
    explicit NetworkReachabilityHost(QObject *parent = nullptr);

    Reachability reachability() const override;
};
