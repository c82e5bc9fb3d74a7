#pragma once

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// QML's face of Localization. L and LF are function-valued properties so that a binding such as
// `text: Localization.L("Done")` depends on them and is evaluated again when the table or the
// format locale changes; a plain invokable would leave the old text on screen. One per engine,
// since the functions belong to it.
class LocalizationQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Localization)
    QML_SINGLETON
    Q_PROPERTY(QJSValue L READ lookup NOTIFY textsChanged)
    Q_PROPERTY(QJSValue LF READ lookupFormat NOTIFY textsChanged)
    Q_PROPERTY(QString code READ code NOTIFY codeChanged)

public:
    static LocalizationQml *create(QQmlEngine *, QJSEngine *engine);

    QJSValue lookup() const { return m_lookup; }
    QJSValue lookupFormat() const { return m_lookupFormat; }
    QString code() const;

    Q_INVOKABLE QString text(const QString &key) const;
    Q_INVOKABLE QString format(const QString &key, const QVariantList &arguments) const;

Q_SIGNALS:
    void textsChanged();
    void codeChanged();

private:
    LocalizationQml();

    QJSValue m_lookup;
    QJSValue m_lookupFormat;
};
