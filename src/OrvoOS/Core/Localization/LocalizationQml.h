#pragma once

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariantList>

class Localization;
class QJSEngine;

// QML's face of Localization. L and LF are function-valued properties so that a binding such as
// `text: Localization.L("Done")` depends on them and is evaluated again when the table or the
// format locale changes; a plain invokable would leave the old text on screen. One per engine,
// since the functions belong to it; QML sees it as the singleton Localization.
class LocalizationQml : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QJSValue L READ lookup NOTIFY textsChanged)
    Q_PROPERTY(QJSValue LF READ lookupFormat NOTIFY textsChanged)
    Q_PROPERTY(QString code READ code NOTIFY codeChanged)

public:
    // The face of the table in the engine.
    LocalizationQml(const Localization &localization, QJSEngine &engine);

    // The table behind it, for objects the engine creates.
    const Localization &localization() const { return m_localization; }

    QJSValue lookup() const { return m_lookup; }
    QJSValue lookupFormat() const { return m_lookupFormat; }
    QString code() const;

    Q_INVOKABLE QString text(const QString &key) const;
    Q_INVOKABLE QString format(const QString &key, const QVariantList &arguments) const;

Q_SIGNALS:
    void textsChanged();
    void codeChanged();

private:
    const Localization &m_localization;
    QJSValue m_lookup;
    QJSValue m_lookupFormat;
};
