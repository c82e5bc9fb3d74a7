#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The page zooms the settings offer as the default for new tabs, and how each is titled.
class ZoomChoices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList factors READ factors CONSTANT)

public:
    using QObject::QObject;

    static QVariantList factors();
    // The nearest whole percentage, halves away from zero, and "%": 1.1 reads "110%". A stored
    // factor that is none of the choices is titled the same way.
    Q_INVOKABLE static QString title(double factor);
};
