/*
 * Turns a file's bytes into a finished text document, or into a refusal that reason() words for
 * the user. read() checks in order of cost: the size before reading, the bytes actually read, then
 * the pieces and paragraph lengths, and only then builds the document. Bytes the codec gives no
 * rich text for go through decode() instead.
 */
#include "Model/TextEdit/TextReading.h"

#include "Core/Localization/Localization.h"
#include "Model/TextEdit/ParagraphLengths.h"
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
    // Stateless makes a sequence cut off at the end an error instead of holding it for a next
    // call, so the bytes 63 C3 are read as Latin-1 "cÃ".
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

QString reason(Refusal refusal)
{
    switch (refusal) {
    case Refusal::missing: return L(QStringLiteral("The item can’t be found."));
    case Refusal::tooLarge: return L(QStringLiteral("It is too large for Text Editor to open."));
    case Refusal::lineTooLong: return L(QStringLiteral("It has a line too long for Text Editor to open."));
    case Refusal::unreadable: break;
    }
    return L(QStringLiteral("Text Editor opens plain text and RTF files."));
}

namespace {

Reading refused(Refusal refusal)
{
    return Reading{std::nullopt, refusal};
}

} // namespace

Reading read(const HostFileSystem &disk, const QString &path, bool richByName, const RichTextCodec &codec, Caps caps)
{
    const std::unique_ptr<QIODevice> file = disk.openToRead(path);
    if (!file) {
        const bool missing = !disk.exists(path) || (disk.isAlias(path) && !disk.resolveAlias(path));
        return refused(missing ? Refusal::missing : Refusal::unreadable);
    }
    const bool capped = caps == Caps::apply;
    if (capped && file->size() > kSizeCap)
        return refused(Refusal::tooLarge);
    // The file may have grown since its size was asked. One byte past the cap tells a file of
    // exactly kSizeCap, which passes, from a longer one, without reading the rest.
    const QByteArray bytes = capped ? file->read(kSizeCap + 1) : file->readAll();
    if (capped && bytes.size() > kSizeCap)
        return refused(Refusal::tooLarge);

    std::optional<RichText::Document> rich;
    if (richByName)
        rich = codec.read(bytes, capped ? RichText::maxPieces : std::numeric_limits<qsizetype>::max());
    if (rich && rich->cut)
        return refused(Refusal::tooLarge);
    const QString plain = rich ? QString() : decode(bytes);
    if (capped) {
        // The count is tested first, so a text beyond both limits is refused as too large.
        const ParagraphLengths lengths = rich ? ParagraphLengths::of(*rich) : ParagraphLengths::of(plain);
        if (lengths.count > RichText::maxPieces)
            return refused(Refusal::tooLarge);
        if (!lengths.fit())
            return refused(Refusal::lineTooLong);
    }
    const QSharedPointer<QTextDocument> text
        = TextContent::held(TextContent::make(rich.has_value(), codec.defaultFont()));
    if (rich)
        codec.fill(*text, *rich);
    else
        text->setPlainText(plain);
    return Reading{Opened{text, rich.has_value()}};
}

} // namespace TextReading
