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

std::optional<QString> LyricsFiles::readText(const HostFileSystem &files, const QString &path)
{
    const std::unique_ptr<QIODevice> device = files.openToRead(path);
    if (!device)
        return std::nullopt;
    const QByteArray bytes = device->read(kMaximumBytes + 1);
    if (bytes.size() > kMaximumBytes)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}
