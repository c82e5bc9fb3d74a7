/*
 * Decodes one feed record from JSON into optional fields and picks its notes by language. Known
 * keys pass through one helper, each with a reader for its type. A reader gives nullopt for a
 * value it can't take, which fails the whole record, while a missing key just leaves its field
 * empty.
 */
#include "Model/Update/UpdateRelease.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// Integers beyond 2^53 cannot come through JSON's numbers exactly, so they are refused.
constexpr double kLargestExact = 9007199254740992.0;

// False means the key is there but unreadable; into is written only on success. A JSON null counts
// as there, so it fails with these readers.
template<typename T, typename Read>
bool take(const QJsonObject &object, const char *key, std::optional<T> &into, Read read)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        return true;
    std::optional<T> read_ = read(value);
    if (!read_)
        return false;
    into = std::move(read_);
    return true;
}

std::optional<QString> text(const QJsonValue &value)
{
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

std::optional<bool> flag(const QJsonValue &value)
{
    return value.isBool() ? std::optional<bool>(value.toBool()) : std::nullopt;
}

std::optional<qint64> whole(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // 12.0 passes as 12 and 12.5 fails. The range is checked before the cast below, which is
    // undefined for a double that qint64 can't hold.
    if (!std::isfinite(number) || number != std::floor(number) || std::fabs(number) > kLargestExact)
        return std::nullopt;
    return qint64(number);
}

std::optional<qint64> count(const QJsonValue &value)
{
    const std::optional<qint64> number = whole(value);
    return number && *number >= 0 ? number : std::nullopt;
}

std::optional<QHash<QString, QString>> noteTexts(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    QHash<QString, QString> notes;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // One value that isn't a string rejects all the notes, not just its own entry.
        if (!it.value().isString())
            return std::nullopt;
        notes.insert(it.key(), it.value().toString());
    }
    return notes;
}

} // namespace

std::optional<UpdateRelease> UpdateRelease::decode(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue available = object.value(QLatin1String("available"));
    if (!available.isBool())
        return std::nullopt;
    UpdateRelease release;
    release.available = available.toBool();
    // The chain stops at the first key that fails; the partly filled release is then dropped.
    const bool typed = take(object, "version", release.version, text) && take(object, "build", release.build, whole)
        && take(object, "notes", release.notes, noteTexts) && take(object, "url", release.url, text)
        && take(object, "sha256", release.sha256, text) && take(object, "size", release.size, count)
        && take(object, "minimumSystem", release.minimumSystem, text) && take(object, "beta", release.beta, flag)
        && take(object, "seed", release.seed, flag) && take(object, "signature", release.signature, text);
    return typed ? std::optional<UpdateRelease>(release) : std::nullopt;
}

QString UpdateRelease::notesFor(const QString &languageCode) const
{
    if (!notes)
        return {};
    // "zh-Hant" takes "zh" if that entry exists and otherwise falls through to "en"; with no "en"
    // either, the result is an empty string.
    if (languageCode.startsWith(QLatin1String("zh")) && notes->contains(QStringLiteral("zh")))
        return notes->value(QStringLiteral("zh"));
    return notes->value(QStringLiteral("en"));
}
