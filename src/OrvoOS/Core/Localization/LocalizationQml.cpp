/*
 * Gives QML two JavaScript closures over this object that forward to the table's lookups. They are
 * made once and stay the same; a change of table or format locale only announces the properties,
 * which makes bindings call them again. The table is held by reference and must outlive this
 * object.
 */
#include "Core/Localization/LocalizationQml.h"

#include "Core/Localization/Localization.h"

#include <QJSEngine>

LocalizationQml::LocalizationQml(const Localization &localization, QJSEngine &engine)
    : m_localization(localization)
{
    connect(&localization, &Localization::bundleChanged, this, &LocalizationQml::textsChanged);
    connect(&localization, &Localization::formatLocaleChanged, this, &LocalizationQml::textsChanged);
    connect(&localization, &Localization::codeChanged, this, &LocalizationQml::codeChanged);
    const QJSValue self = engine.newQObject(this);
    m_lookup = engine.evaluate(QStringLiteral("(function (f) { return function (key) { return f.text(key) } })"))
                   .call({self});
    // A call without arguments passes an empty list instead of undefined.
    m_lookupFormat =
        engine.evaluate(QStringLiteral("(function (f) { return function (key, args) { return f.format(key, args || []) } })"))
            .call({self});
}

QString LocalizationQml::code() const
{
    return m_localization.code();
}

QString LocalizationQml::text(const QString &key) const
{
    return m_localization.L(key);
}

QString LocalizationQml::format(const QString &key, const QVariantList &arguments) const
{
    return m_localization.LF(key, arguments);
}

#include "moc_LocalizationQml.cpp"
