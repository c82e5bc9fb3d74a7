#include "Model/TextEdit/TextReading.h"

#include "Model/TextEdit/RichTextCodec.h"
#include "Model/TextEdit/TextContent.h"
#include "Platform/HostFileSystem.h"

#include <QIODevice>
#include <QStringDecoder>
#include <QTextDocument>

#include <limits>

namespace TextReading {

QString decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

qsizetype paragraphCount(QStringView text)
{
    qsizetype count = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            continue;
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator)
            ++count;
    }
    return count;
}

Reading read(const HostFileSystem &disk, const QString &path, bool richByName, const RichTextCodec &codec, Caps caps)
{
    const std::unique_ptr<QIODevice> file = disk.openToRead(path);
    if (!file) {
        const bool missing = !disk.exists(path) || (disk.isAlias(path) && !disk.resolveAlias(path));
        return Reading{std::nullopt, missing};
    }
    const bool capped = caps == Caps::apply;
    if (capped && file->size() > kSizeCap)
        return {};
    const QByteArray bytes = capped ? file->read(kSizeCap + 1) : file->readAll();
    if (capped && bytes.size() > kSizeCap)
        return {};

    std::optional<RichText::Document> rich;
    if (richByName)
        rich = codec.read(bytes, capped ? RichText::maxPieces : std::numeric_limits<qsizetype>::max());
    if (rich && rich->cut)
        return {};
    QString plain;
    if (!rich) {
        plain = decode(bytes);
        if (capped && paragraphCount(plain) > RichText::maxPieces)
            return {};
    }
    QSharedPointer<QTextDocument> text(TextContent::make(rich.has_value(), codec.defaultFont()));
    if (rich)
        codec.fill(*text, *rich);
    else
        text->setPlainText(plain);
    return Reading{Opened{text, rich.has_value()}, false};
}

} // namespace TextReading
