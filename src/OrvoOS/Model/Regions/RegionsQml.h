#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// QML's face of Regions, for the region picker of the settings.
class RegionsQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Regions)
    QML_SINGLETON

public:
    Q_INVOKABLE QString name(const QString &code, const QString &language) const;
    // [{code, name}, ...] in the language's order.
    Q_INVOKABLE QVariantList named(const QString &language) const;
};
