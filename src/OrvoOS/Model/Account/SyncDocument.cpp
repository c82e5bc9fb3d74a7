/*
 * Turns a snapshot of defaults values into the JSON of the sync document, and judges received JSON
 * values before they may become defaults values again. Encoding chooses the form by the type the
 * variant holds, whereas acceptance goes by the kind that the key table lists, so a key's kind has
 * to agree with what is stored under it. A value of the wrong form yields nothing and is never
 * converted.
 */
#include "Model/Account/SyncDocument.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace {

const QString kDataMember = QStringLiteral("$data");

// Unwraps the binary form: {"$data": "e30="} gives the two bytes {}. Another JSON type, a missing
// or non-string member, or bad Base64 gives none.
std::optional<QByteArray> base64Of(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonValue text = value.toObject().value(kDataMember);
    if (!text.isString())
        return std::nullopt;
    // Without the abort option Qt skips invalid characters and would return damaged bytes as if
    // they had decoded.
    const QByteArray::FromBase64Result decoded
        = QByteArray::fromBase64Encoding(text.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return decoded.decoded;
}

} // namespace

namespace SyncDocument {

const QList<SyncedKey> &keys()
{
    // Built on the first call and kept from then on, so callers may hold on to the reference.
    static const QList<SyncedKey> list{
        {QStringLiteral("isDark"), ValueKind::boolean},
        {QStringLiteral("autoAppearance"), ValueKind::boolean},
        {QStringLiteral("tileMargins"), ValueKind::boolean},
        {QStringLiteral("reduceMotion"), ValueKind::boolean},
        {QStringLiteral("reduceTransparency"), ValueKind::boolean},
        {QStringLiteral("ringtone"), ValueKind::string},
        {QStringLiteral("notificationsEnabled"), ValueKind::boolean},
        {QStringLiteral("volume"), ValueKind::real},
        {QStringLiteral("fixedWallpaper"), ValueKind::integer},
        {QStringLiteral("use24Hour"), ValueKind::boolean},
        {QStringLiteral("dockIconSize"), ValueKind::real},
        {QStringLiteral("dockOrder"), ValueKind::stringArray},
        {QStringLiteral("regional"), ValueKind::jsonObjectData},
        {QStringLiteral("browser.engine"), ValueKind::string},
        {QStringLiteral("browser.home"), ValueKind::string},
        {QStringLiteral("browser.newWindows"), ValueKind::string},
        {QStringLiteral("browser.newTabs"), ValueKind::string},
        {QStringLiteral("browser.external"), ValueKind::string},
        {QStringLiteral("browser.privateEngine"), ValueKind::string},
        {QStringLiteral("browser.appendNewTabs"), ValueKind::boolean},
        {QStringLiteral("browser.saveHistory"), ValueKind::boolean},
        {QStringLiteral("browser.showHomeButton"), ValueKind::boolean},
        {QStringLiteral("browser.showDownloadsOnStart"), ValueKind::boolean},
        {QStringLiteral("browser.blockPopups"), ValueKind::boolean},
        {QStringLiteral("browser.fullAddress"), ValueKind::boolean},
        {QStringLiteral("browser.zoom"), ValueKind::real},
        {QStringLiteral("browser.clearHistoryOnQuit"), ValueKind::boolean},
        {QStringLiteral("browser.favorites"), ValueKind::jsonArrayData},
    };
    return list;
}

QJsonObject encode(const QVariantMap &snapshot)
{
    QJsonObject document;
    for (auto it = snapshot.cbegin(); it != snapshot.cend(); ++it) {
        // JSON has no type for bytes, so they go into the wrapper that base64Of undoes.
        if (it.value().typeId() == QMetaType::QByteArray)
            document.insert(it.key(), QJsonObject{{kDataMember, QString::fromLatin1(it.value().toByteArray().toBase64())}});
        else
            document.insert(it.key(), QJsonValue::fromVariant(it.value()));
    }
    return document;
}

std::optional<QVariant> accepted(ValueKind kind, const QJsonValue &value)
{
    switch (kind) {
    case ValueKind::boolean:
        return value.isBool() ? std::optional<QVariant>(value.toBool()) : std::nullopt;
    case ValueKind::integer: {
        const double number = value.toDouble(NAN);
        // The limit lies just below 2^53 (about 9.007e15), where a double still holds every whole
        // number exactly and the cast to qint64 cannot overflow. So 3.0 becomes 3, while 3.5 is
        // refused because trunc gives 3.
        if (!value.isDouble() || !std::isfinite(number) || number != std::trunc(number) || std::abs(number) > 9.0e15)
            return std::nullopt;
        return QVariant(qint64(number));
    }
    case ValueKind::real:
        return value.isDouble() && std::isfinite(value.toDouble()) ? std::optional<QVariant>(value.toDouble()) : std::nullopt;
    case ValueKind::string:
        return value.isString() ? std::optional<QVariant>(value.toString()) : std::nullopt;
    case ValueKind::stringArray: {
        if (!value.isArray())
            return std::nullopt;
        QVariantList strings;
        // One item that is not a string refuses the whole list; an empty array passes as an empty
        // list.
        for (const QJsonValue &item : value.toArray()) {
            if (!item.isString())
                return std::nullopt;
            strings.append(item.toString());
        }
        return QVariant(strings);
    }
    case ValueKind::jsonObjectData:
    case ValueKind::jsonArrayData: {
        const std::optional<QByteArray> bytes = base64Of(value);
        if (!bytes)
            return std::nullopt;
        // Parsed just to check the shape: malformed JSON gives a null document, which is neither
        // object nor array. The bytes [] pass as array data and fail as object data.
        const QJsonDocument inside = QJsonDocument::fromJson(*bytes);
        if (kind == ValueKind::jsonObjectData ? !inside.isObject() : !inside.isArray())
            return std::nullopt;
        // Hands on the bytes as received, not written anew from the parsed document.
        return QVariant(*bytes);
    }
    }
    return std::nullopt;
}

} // namespace SyncDocument
