#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// Reads a string table ("Localizable.strings"): `"key" = "value";` pairs with C-style comments, in
// UTF-8 or in UTF-16 with a byte-order mark. Absent when the text does not parse, so that a damaged
// table is ignored as a whole instead of answering with half of its entries.
namespace StringsTable {

std::optional<QHash<QString, QString>> parse(const QByteArray &data);
// The table in the file; empty when it is missing or damaged, which is logged once, so that its
// keys read in English.
QHash<QString, QString> load(const QString &path);

} // namespace StringsTable
