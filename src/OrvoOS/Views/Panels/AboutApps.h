#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What an app's About box says: its title and blurb (keys, for L); the version is RunningBuild's.
class AboutApps : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Empty for an unknown app.
    Q_INVOKABLE static QString title(const QString &app);
    Q_INVOKABLE static QString blurb(const QString &app);
};
