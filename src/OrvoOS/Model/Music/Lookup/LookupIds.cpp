/*
 * Checks ids from services and quotes search phrases before they go into requests.
 */
#include "Model/Music/Lookup/LookupIds.h"

#include <QRegularExpression>

#include <cmath>

namespace MusicLookup {

bool isMusicBrainzId(const QString &text)
{
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    return uuid.match(text).hasMatch();
}

std::optional<QString> numericId(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // 2^53 + 1 parses as 2^53, so that one is out too.
    constexpr double limit = 9007199254740992.0;
    // Below the limit each whole number is exact as a double, so the conversion to qint64 loses
    // nothing: 42.0 gives "42", and 12.5 gives none.
    if (!std::isfinite(number) || std::trunc(number) != number || std::abs(number) >= limit)
        return std::nullopt;
    return QString::number(qint64(number));
}

QString quotedPhrase(const QString &text)
{
    QString escaped = text;
    // Backslashes go first; otherwise those added before the quotes would be doubled too.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace MusicLookup
