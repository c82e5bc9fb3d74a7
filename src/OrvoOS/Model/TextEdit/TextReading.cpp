#include "Model/TextEdit/TextReading.h"

#include "Model/TextEdit/RichTextCodec.h"
#include "Model/TextEdit/TextContent.h"
#include "Platform/HostFileSystem.h"

#include <QIODevice>
#include <QStringDecoder>
#include <QTextDocument>

namespace TextReading {

QString decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

Reading read(const HostFileSystem &disk, const QString &path, bool richByName, const RichTextCodec &codec)
{
    const std::unique_ptr<QIODevice> file = disk.openToRead(path);
    if (!file) {
        const bool missing = !disk.exists(path) || (disk.isAlias(path) && !disk.resolveAlias(path));
        return Reading{std::nullopt, missing};
    }
    if (file->size() > kSizeCap)
        return {};
    const QByteArray bytes = file->read(kSizeCap + 1);
    if (bytes.size() > kSizeCap)
        return {};

    std::optional<RichText::Document> rich;
    if (richByName)
        rich = codec.read(bytes);
    QSharedPointer<QTextDocument> text(TextContent::make(rich.has_value(), codec.defaultFont()));
    if (rich)
        codec.fill(*text, *rich);
    else
        text->setPlainText(decode(bytes));
    return Reading{Opened{text, rich.has_value()}, false};
}

} // namespace TextReading
