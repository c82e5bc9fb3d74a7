#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// QML's face of Regions, for the region picker of the settings.
class RegionsQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Regions)
    QML_SINGLETON

public:
    static RegionsQml *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE QString name(const QString &code, const QString &language) const;
    // [{code, name}, ...] in the language's order.
    Q_INVOKABLE QVariantList named(const QString &language) const;

private:
    RegionsQml() = default;
};
