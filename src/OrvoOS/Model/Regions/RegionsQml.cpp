/*
 * Hands the region table to QML by passing both calls straight to Regions; the list is rebuilt as
 * maps because QML cannot read RegionName's plain fields.
 */
#include "Model/Regions/RegionsQml.h"

#include "Model/Regions/Regions.h"

#include <QVariantMap>

QString RegionsQml::name(const QString &code, const QString &language) const
{
    return Regions::name(code, language);
}

QVariantList RegionsQml::named(const QString &language) const
{
    QVariantList list;
    for (const RegionName &region : Regions::named(language))
        list.append(QVariantMap{{QStringLiteral("code"), region.code}, {QStringLiteral("name"), region.name}});
    return list;
}

#include "moc_RegionsQml.cpp"
