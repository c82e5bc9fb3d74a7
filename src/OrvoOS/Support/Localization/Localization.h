#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The interface language's string table. Every user-visible text passes through L (a key) or
// LF (a format key with arguments); QML reaches them as Localization.L("…") and
// Localization.LF("…", [args]).
class Localization : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static Localization &shared();
    static Localization *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE QString L(const QString &key) const;
    Q_INVOKABLE QString LF(const QString &key, const QVariantList &arguments) const;

private:
    Localization() = default;
};

inline QString L(const QString &key)
{
    return Localization::shared().L(key);
}

inline QString LF(const QString &key, const QVariantList &arguments)
{
    return Localization::shared().LF(key, arguments);
}
