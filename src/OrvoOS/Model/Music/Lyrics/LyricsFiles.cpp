/*
 * Names a track's lyrics files and reads them whole, within the size bound. Both readers get their
 * bytes from readBytes(); readText() then accepts UTF-8 only, while readAnyText() tries a
 * byte-order mark, then UTF-8, then Latin-1.
 */
#include "Model/Music/Lyrics/LyricsFiles.h"

#include "Platform/HostFileSystem.h"

#include <QIODevice>
#include <QStringDecoder>

QString LyricsFiles::extension(Kind kind)
{
    switch (kind) {
    case Kind::ttml:
        return QStringLiteral("ttml");
    case Kind::lrc:
        return QStringLiteral("lrc");
    case Kind::txt:
        break;
    }
    return QStringLiteral("txt");
}

QString LyricsFiles::path(const QString &folder, const QString &key, Kind kind)
{
    return folder + u'/' + key + u'.' + extension(kind);
}

QString LyricsFiles::rejectedPath(const QString &folder, const QString &key)
{
    return folder + u'/' + key + QLatin1StringView(".ttml.rejected");
}

namespace {

std::optional<QByteArray> readBytes(const HostFileSystem &files, const QString &path)
{
    const std::unique_ptr<QIODevice> device = files.openToRead(path);
    if (!device)
        return std::nullopt;
    // Asks for one byte past the bound, so an oversized file shows itself without being read to
    // its end.
    QByteArray bytes = device->read(LyricsFiles::kMaximumBytes + 1);
    if (bytes.size() > LyricsFiles::kMaximumBytes)
        return std::nullopt;
    return bytes;
}

std::optional<QString> strictUtf8(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of holding it back for more
    // input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Must follow the assignment to a QString, since decode() converts only then.
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

} // namespace

std::optional<QString> LyricsFiles::readText(const HostFileSystem &files, const QString &path)
{
    const std::optional<QByteArray> bytes = readBytes(files, path);
    return bytes ? strictUtf8(*bytes) : std::nullopt;
}

std::optional<QString> LyricsFiles::readAnyText(const HostFileSystem &files, const QString &path)
{
    const std::optional<QByteArray> bytes = readBytes(files, path);
    if (!bytes)
        return std::nullopt;
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(*bytes);
    if (marked && *marked != QStringConverter::Utf8) {
        QStringDecoder decoder(*marked, QStringDecoder::Flag::Stateless);
        return decoder.decode(*bytes);
    }
    if (std::optional<QString> text = strictUtf8(*bytes))
        return text;
    // Latin-1 gives every byte a character, so this last resort cannot fail.
    return QString::fromLatin1(*bytes);
}
