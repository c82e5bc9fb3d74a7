#pragma once

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The tag colours for views, by raw value.
class TagColors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList allCases READ allCases CONSTANT)

public:
    static TagColors *create(QQmlEngine *, QJSEngine *);

    static QStringList allCases();
    // Transparent for a name that is no tag.
    Q_INVOKABLE static QColor color(const QString &raw, bool dark);

private:
    TagColors() = default;
};
