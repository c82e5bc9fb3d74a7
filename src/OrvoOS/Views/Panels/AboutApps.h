#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What an app's About box says: its title and blurb (keys, for L) and the system's version.
class AboutApps : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString version READ version CONSTANT)
    // The build number; 0 when the build named none.
    Q_PROPERTY(int build READ build CONSTANT)

public:
    using QObject::QObject;

    // Empty for an unknown app.
    Q_INVOKABLE static QString title(const QString &app);
    Q_INVOKABLE static QString blurb(const QString &app);
    static QString version();
    static int build();
    // The build number as the build gives it; anything but a decimal number is 0.
    static int buildNumber(const QString &text);
};
