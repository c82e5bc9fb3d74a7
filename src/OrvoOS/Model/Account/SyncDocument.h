#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// The preferences that follow the account, and their form in the sync document: each value in
// its JSON form, binary data as {"$data": Base64}. A received value is taken only in the form its
// owner reads the key in; any other leaves the local value.
namespace SyncDocument {

enum class ValueKind {
    boolean,
    integer,
    real,
    string,
    stringArray,
    // JSON encoded as bytes: an object for the regional settings, an array for the favourites.
    jsonObjectData,
    jsonArrayData,
};

struct SyncedKey
{
    QString key;
    ValueKind kind;
};

// The 28 keys, in order.
const QList<SyncedKey> &keys();

// The document of a snapshot (key to defaults value).
QJsonObject encode(const QVariantMap &snapshot);
// The defaults value for a received one, or none when it is not of the key's kind (null included).
std::optional<QVariant> accepted(ValueKind kind, const QJsonValue &value);

} // namespace SyncDocument
