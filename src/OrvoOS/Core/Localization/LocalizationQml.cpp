#include "Core/Localization/LocalizationQml.h"

#include "Core/Localization/Localization.h"

#include <QJSEngine>

LocalizationQml::LocalizationQml()
{
    Localization &shared = Localization::shared();
    connect(&shared, &Localization::bundleChanged, this, &LocalizationQml::textsChanged);
    connect(&shared, &Localization::formatLocaleChanged, this, &LocalizationQml::textsChanged);
    connect(&shared, &Localization::codeChanged, this, &LocalizationQml::codeChanged);
}

LocalizationQml *LocalizationQml::create(QQmlEngine *, QJSEngine *engine)
{
    auto *face = new LocalizationQml;
    const QJSValue self = engine->newQObject(face);
    face->m_lookup = engine->evaluate(QStringLiteral("(function (f) { return function (key) { return f.text(key) } })"))
                         .call({self});
    face->m_lookupFormat =
        engine->evaluate(QStringLiteral("(function (f) { return function (key, args) { return f.format(key, args || []) } })"))
            .call({self});
    return face;
}

QString LocalizationQml::code() const
{
    return Localization::shared().code();
}

QString LocalizationQml::text(const QString &key) const
{
    return Localization::shared().L(key);
}

QString LocalizationQml::format(const QString &key, const QVariantList &arguments) const
{
    return Localization::shared().LF(key, arguments);
}
