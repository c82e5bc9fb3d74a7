#pragma once

#include <QHash>
#include <QList>
#include <QString>

// Language identifier -> (region code -> name), as the bundle's "RegionNames.json" holds it.
using RegionNameTable = QHash<QString, QHash<QString, QString>>;

struct RegionName
{
    QString code;
    QString name;
    friend bool operator==(const RegionName &, const RegionName &) = default;
};

// Localised region names from the bundle's own table, so every interface language shows the same
// names whatever the host's locale data says. A dependent territory is named with its state in
// the language's punctuation ("Guadeloupe (France)", "中国香港"). A code no table names reads as
// itself, so nothing is ever blank.
namespace Regions {

// The bundle's table, read once; empty when the file is missing or not of the table's form.
const RegionNameTable &names();
// The table in a JSON text; empty unless it is an object of objects of texts.
RegionNameTable parse(const QByteArray &json);

// The display name of a region code in a language identifier ("en-GB", "zh-Hant", "ja").
QString name(const QString &code, const QString &language);
// All 250 regions of the picker with their names, in the language's collation order.
QList<RegionName> named(const QString &language);

// The same over a given table.
QString name(const RegionNameTable &table, const QString &code, const QString &language);
QList<RegionName> named(const RegionNameTable &table, const QString &language);

} // namespace Regions
