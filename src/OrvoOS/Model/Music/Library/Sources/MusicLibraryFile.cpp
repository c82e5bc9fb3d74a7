/*
 * Converts the library's sources and exclusions between memory and JSON bytes, without touching
 * the disk itself. Reading checks the two top-level arrays first, then each entry, and returns at
 * the first mismatch, so a half-filled result never leaves it. Bookmarks are opaque bytes here,
 * carried as Base64 text because JSON strings can't hold raw bytes.
 */
#include "Model/Music/Library/Sources/MusicLibraryFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace MusicLibraryFile {

std::optional<Stored> decode(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    const QJsonValue sources = root.value(QLatin1StringView("sources"));
    const QJsonValue excluded = root.value(QLatin1StringView("excluded"));
    if (!sources.isArray() || !excluded.isArray())
        return std::nullopt;
    Stored stored;
    for (const QJsonValue &value : sources.toArray()) {
        const QJsonObject o = value.toObject();
        const QJsonValue path = o.value(QLatin1StringView("path"));
        const QJsonValue bookmark = o.value(QLatin1StringView("bookmark"));
        // The bookmark key may be absent, but if present it must be a string: a JSON null is
        // neither undefined nor a string, and fails the whole file.
        if (!value.isObject() || !path.isString() || !(bookmark.isUndefined() || bookmark.isString()))
            return std::nullopt;
        Source source{path.toString(), std::nullopt};
        if (bookmark.isString()) {
            // Strict decoding: a character outside the Base64 alphabet is an error here, where the
            // default would skip it and yield different bytes.
            const auto decoded = QByteArray::fromBase64Encoding(bookmark.toString().toLatin1(),
                                                                QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                return std::nullopt;
            source.bookmark = *decoded;
        }
        stored.sources.append(source);
    }
    for (const QJsonValue &value : excluded.toArray()) {
        if (!value.isString())
            return std::nullopt;
        stored.excluded.append(value.toString());
    }
    return stored;
}

QByteArray encode(const Stored &stored)
{
    QJsonArray sources;
    for (const Source &source : stored.sources) {
        QJsonObject o;
        o.insert(QLatin1StringView("path"), source.path);
        // No bookmark means no key at all, the only form that decode reads back as none.
        if (source.bookmark)
            o.insert(QLatin1StringView("bookmark"), QString::fromLatin1(source.bookmark->toBase64()));
        sources.append(o);
    }
    QJsonObject root;
    root.insert(QLatin1StringView("sources"), sources);
    root.insert(QLatin1StringView("excluded"), QJsonArray::fromStringList(stored.excluded));
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

} // namespace MusicLibraryFile
