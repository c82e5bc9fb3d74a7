/*
 * Turns browsing history into JSON bytes and back, and shortens an entry's address to its host.
 * decode passes each array element through entryFromJson and keeps the good ones, while encode
 * writes the same four keys that entryFromJson reads. Times are stored as seconds from
 * kReferenceDate and held in memory as dates with millisecond steps.
 */
#include "Model/Browser/HistoryEntry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <cmath>
#include <optional>

namespace {

// The reference date the file counts its seconds from.
const QDateTime kReferenceDate(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);

// Anything but an object becomes an empty one here, so its missing keys fail the same checks as
// values of the wrong type.
std::optional<HistoryEntry> entryFromJson(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(QStringLiteral("id"));
    const QJsonValue url = object.value(QStringLiteral("url"));
    const QJsonValue title = object.value(QStringLiteral("title"));
    const QJsonValue date = object.value(QStringLiteral("date"));
    if (!id.isString() || !url.isString() || !title.isString() || !date.isDouble())
        return std::nullopt;
    const QUuid uuid(id.toString());
    const double seconds = date.toDouble();
    // Beyond about 290,000 years either way the milliseconds would not fit.
    if (uuid.isNull() || !std::isfinite(seconds) || std::abs(seconds) > 9.0e12)
        return std::nullopt;
    // Rounded to whole milliseconds: 86400.25 becomes 86400250 ms, which is 2001-01-02
    // 00:00:00.250 UTC.
    return HistoryEntry{uuid, url.toString(), title.toString(),
                        kReferenceDate.addMSecs(qint64(std::llround(seconds * 1000.0)))};
}

} // namespace

QString HistoryEntry::host() const
{
    const QUrl parsed(url);
    QString text = parsed.isValid() && !parsed.host().isEmpty() ? parsed.host() : url;
    // The prefix is cut from the fallback text too. An address without a host or that prefix, such
    // as "about:blank", comes back whole.
    if (text.startsWith(QLatin1String("www.")))
        text.remove(0, 4);
    return text;
}

namespace HistoryFile {

Decoded decode(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Empty input counts as damaged, while an empty array gives no entries and no damage.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {{}, true};
    const QJsonArray array = document.array();
    Decoded decoded;
    decoded.entries.reserve(array.size());
    for (const QJsonValue &element : array) {
        if (auto entry = entryFromJson(element))
            decoded.entries.append(*entry);
        else
            decoded.damaged = true;
    }
    return decoded;
}

QByteArray encode(const QList<HistoryEntry> &entries)
{
    QJsonArray array;
    for (const HistoryEntry &e : entries) {
        array.append(QJsonObject{{QStringLiteral("id"), e.id.toString(QUuid::WithoutBraces).toUpper()},
                                 {QStringLiteral("url"), e.url},
                                 {QStringLiteral("title"), e.title},
                                 {QStringLiteral("date"), double(kReferenceDate.msecsTo(e.date)) / 1000.0}});
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

} // namespace HistoryFile
