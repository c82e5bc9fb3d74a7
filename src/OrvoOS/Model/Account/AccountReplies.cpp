/*
 * Turns JSON bodies from the account service into typed values, and writes the account record back
 * to JSON for keeping. The readers of whole bodies first go through one parser that accepts
 * nothing but a valid JSON object, then check the fields they need. A failed check gives an empty
 * optional rather than a half-filled record, so callers have a single case to handle. Nothing here
 * keeps state, so the functions can be called in any order.
 */
#include "Model/Account/AccountReplies.h"

#include <QJsonDocument>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

std::optional<QJsonObject> replyObject(const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// Works on a parsed object so that challenge() can read the wait from the body it has already
// parsed.
std::optional<double> waitOf(const QJsonObject &object)
{
    const QJsonValue value = object.value(QLatin1String("wait"));
    if (!value.isDouble())
        return std::nullopt;
    const double seconds = value.toDouble();
    // The upper bound is tested after rounding up, so wholeSeconds() can convert an accepted value
    // to int: 2147483647 passes, while 2147483646.5 also passes as it rounds to the same number,
    // and 2147483647.5 is refused.
    if (!std::isfinite(seconds) || seconds < 0 || std::ceil(seconds) > double(INT_MAX))
        return std::nullopt;
    return seconds;
}

bool isHeaderSafeToken(const QString &token)
{
    if (token.isEmpty() || token.size() > AccountReplies::kMaxTokenLength)
        return false;
    // Both bounds are exclusive, which shuts out space, control characters and DEL. A line break
    // in the token would otherwise end the Authorization header early.
    return std::all_of(token.cbegin(), token.cend(), [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
}

} // namespace

namespace AccountReplies {

std::optional<CalderwickAccount> account(const QJsonObject &object)
{
    const QJsonValue id = object.value(QLatin1String("id"));
    const QJsonValue name = object.value(QLatin1String("name"));
    const QJsonValue email = object.value(QLatin1String("email"));
    const QJsonValue developer = object.value(QLatin1String("developer"));
    const QJsonValue seed = object.value(QLatin1String("seed"));
    if (!id.isString() || !name.isString() || !email.isString() || !developer.isBool() || !seed.isBool())
        return std::nullopt;
    return CalderwickAccount{id.toString(), name.toString(), email.toString(), developer.toBool(), seed.toBool()};
}

std::optional<CalderwickAccount> account(const QByteArray &body)
{
    const std::optional<QJsonObject> object = replyObject(body);
    return object ? account(*object) : std::nullopt;
}

QByteArray encoded(const CalderwickAccount &account)
{
    // The keys and JSON types must match what account() checks; a record lacking one of them would
    // read as none at the next start.
    const QJsonObject object{{QStringLiteral("id"), account.id},
                             {QStringLiteral("name"), account.name},
                             {QStringLiteral("email"), account.email},
                             {QStringLiteral("developer"), account.developer},
                             {QStringLiteral("seed"), account.seed}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<Success> success(const QByteArray &body)
{
    const std::optional<QJsonObject> object = replyObject(body);
    if (!object)
        return std::nullopt;
    const QJsonValue token = object->value(QLatin1String("token"));
    const QJsonValue record = object->value(QLatin1String("account"));
    if (!token.isString() || !isHeaderSafeToken(token.toString()) || !record.isObject())
        return std::nullopt;
    const std::optional<CalderwickAccount> decoded = account(record.toObject());
    if (!decoded)
        return std::nullopt;
    return Success{token.toString(), *decoded};
}

std::optional<Challenge> challenge(const QByteArray &body)
{
    const std::optional<QJsonObject> object = replyObject(body);
    if (!object)
        return std::nullopt;
    const QJsonValue challenge = object->value(QLatin1String("challenge"));
    const QJsonValue email = object->value(QLatin1String("email"));
    if (!challenge.isString() || !email.isString())
        return std::nullopt;
    // An unusable wait does not spoil the challenge: it stays empty and the caller picks its own
    // default.
    return Challenge{challenge.toString(), email.toString(), waitOf(*object)};
}

std::optional<double> wait(const QByteArray &body)
{
    const std::optional<QJsonObject> object = replyObject(body);
    return object ? waitOf(*object) : std::nullopt;
}

int wholeSeconds(double seconds)
{
    // 0.2 gives 1 and 12 stays 12. The cast relies on the range waitOf() has checked.
    return int(std::ceil(seconds));
}

std::optional<QString> refusal(const QByteArray &body)
{
    const std::optional<QJsonObject> object = replyObject(body);
    if (!object)
        return std::nullopt;
    // One value of another type refuses the whole body, even when "message" itself is a good
    // string.
    for (auto it = object->constBegin(); it != object->constEnd(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
    }
    // An absent "message" turns into an empty string here, so the next test covers both cases.
    const QString message = object->value(QLatin1String("message")).toString();
    if (message.isEmpty())
        return std::nullopt;
    return message;
}

} // namespace AccountReplies
