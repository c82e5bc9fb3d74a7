#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The fixed data behind region names, shared by the program and the generator of the bundle's
// "RegionNames.json". Plain Qt Core, so the generator builds without the rest of the system.
namespace RegionTables {

// The 250 region codes of the region picker, in their fixed order.
const QStringList &codes();
// Dependent territory -> the state it is named with ("GP" -> "FR").
const QHash<QString, QString> &sovereign();
// The languages the name table holds: every interface language and the base languages they fall
// back to.
const QStringList &languages();

} // namespace RegionTables
