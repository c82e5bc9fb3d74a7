#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The version, build number and label of the running program, as the build named them. The one
// reader of them: the About boxes and Settings both ask here.
class RunningBuild : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString version READ version CONSTANT)
    // 0 when the build named none.
    Q_PROPERTY(int build READ build CONSTANT)
    // Empty for a build without a label.
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(bool isBeta READ isBeta CONSTANT)

public:
    using QObject::QObject;

    static QString version();
    static int build();
    static QString label();
    static bool isBeta();
    // The label a build shows: the one it names, else "Beta" for a beta, else none.
    static QString labelFor(const QString &named, bool beta);
    // The build number as the build gives it; anything but a decimal number is 0.
    static int buildNumber(const QString &text);
};
