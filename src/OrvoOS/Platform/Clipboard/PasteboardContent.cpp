/*
 * Turns clipboard data into one kind of content, and content back into clipboard data. read drops
 * concealed data, then tries files, image and text in that order and keeps the first that yields a
 * kind. A helper that finds nothing usable, or something over its limit, leaves the kind at none,
 * which passes the search on to the next.
 */
#include "Platform/Clipboard/PasteboardContent.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QMimeData>

#include <algorithm>

namespace {

const QString kPasswordHint = QStringLiteral("x-kde-passwordManagerHint");
const QStringList kConcealedTypes = {
    QStringLiteral("org.nspasteboard.ConcealedType"),
    QStringLiteral("org.nspasteboard.TransientType"),
    QStringLiteral("application/x-nspasteboard-concealed-type"),
    QStringLiteral("application/x-nspasteboard-transient-type"),
};
const QStringList kImageFormats = {QStringLiteral("image/png"), QStringLiteral("image/tiff")};
const QString kQtImage = QStringLiteral("application/x-qt-image");

QSize encodedSize(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // The header alone: the size is known without decoding a pixel.
    return reader.canRead() ? reader.size() : QSize();
}

PasteboardContent files(const QMimeData &data)
{
    PasteboardContent content;
    if (!data.hasUrls())
        return content;
    // Other URLs are left out: a mix keeps its local files, and web links alone leave the kind at
    // none, so that they can still be read as text.
    for (const QUrl &url : data.urls()) {
        if (url.isLocalFile())
            content.files.append(url);
    }
    if (!content.files.isEmpty())
        content.kind = PasteboardContent::Kind::files;
    return content;
}

PasteboardContent image(const QMimeData &data, const QStringList &formats, const PasteboardLimits &limits)
{
    PasteboardContent content;
    for (const QString &format : kImageFormats) {
        if (!formats.contains(format))
            continue;
        const QByteArray bytes = data.data(format);
        // An empty or oversized PNG ends the search here, without a try at the TIFF or the image
        // object; read then goes on to text.
        if (bytes.isEmpty() || bytes.size() > limits.maxImageBytes)
            return content;
        const QSize size = encodedSize(bytes);
        if (!size.isValid())
            return content;
        content.kind = PasteboardContent::Kind::image;
        content.imageData = bytes;
        content.imageFormat = format;
        content.imageSize = size;
        return content;
    }
    // An image this process copied lives as an object, not as bytes.
    if (formats.contains(kQtImage)) {
        const QImage picture = qvariant_cast<QImage>(data.imageData());
        // The limit applies to the pixels in memory here, not to encoded bytes as above: 1000 by
        // 1000 pixels of 32 bits count as 4000000 bytes however small the PNG would be.
        if (picture.isNull() || picture.sizeInBytes() > limits.maxImageBytes)
            return content;
        QBuffer buffer(&content.imageData);
        buffer.open(QIODevice::WriteOnly);
        // Part of the PNG may be in imageData by now, but the kind is still none, and read goes by
        // that.
        if (!picture.save(&buffer, "PNG"))
            return content;
        content.kind = PasteboardContent::Kind::image;
        // The first format has to stay PNG, as that is what was just encoded.
        content.imageFormat = kImageFormats.first();
        content.imageSize = picture.size();
    }
    return content;
}

PasteboardContent text(const QMimeData &data, const PasteboardLimits &limits)
{
    PasteboardContent content;
    if (!data.hasText())
        return content;
    // The limit counts UTF-16 units. An empty string passes the blank test as well, so it is
    // dropped like one of spaces.
    QString string = data.text();
    // Blank is told from the first characters, without a trimmed copy of a long text.
    if (string.size() > limits.maxTextCharacters
        || std::all_of(string.cbegin(), string.cend(), [](QChar c) { return c.isSpace(); }))
        return content;
    content.kind = PasteboardContent::Kind::text;
    content.text = std::move(string);
    return content;
}

} // namespace

qint64 PasteboardContent::byteSize() const
{
    // Two bytes for each UTF-16 unit, so "abc" counts as 6; files count by the length of their
    // URLs, not by what the files hold.
    qint64 size = text.size() * qint64(sizeof(QChar)) + imageData.size();
    for (const QUrl &url : files)
        size += url.toString().size() * qint64(sizeof(QChar));
    return size;
}

bool PasteboardContent::sameAs(const PasteboardContent &other) const
{
    if (kind != other.kind)
        return false;
    // Images are not compared and never count as the same, even with equal bytes; neither do two
    // empty contents.
    switch (kind) {
    case Kind::text: return text == other.text;
    case Kind::files: return files == other.files;
    case Kind::image:
    case Kind::none: return false;
    }
    return false;
}

namespace PasteboardReading {

bool isConcealed(const QMimeData &data)
{
    // The hint conceals only when its value is "secret", which means fetching it; the other types
    // conceal by being offered at all.
    const QStringList formats = data.formats();
    if (formats.contains(kPasswordHint) && data.data(kPasswordHint).trimmed() == "secret")
        return true;
    return std::any_of(kConcealedTypes.cbegin(), kConcealedTypes.cend(),
                       [&formats](const QString &type) { return formats.contains(type); });
}

PasteboardContent read(const QMimeData &data, const PasteboardLimits &limits)
{
    // Comes first, so that none of the content itself is fetched from concealed data.
    if (isConcealed(data))
        return {};
    const QStringList formats = data.formats();
    // Files come before text because a copied file can offer its name or path as text too.
    if (PasteboardContent found = files(data); found.kind != PasteboardContent::Kind::none)
        return found;
    if (PasteboardContent found = image(data, formats, limits); found.kind != PasteboardContent::Kind::none)
        return found;
    return text(data, limits);
}

QMimeData *mimeData(const PasteboardContent &content)
{
    // Has no parent, so it belongs to the caller; HostPasteboard::write passes it to the
    // clipboard, which takes it over. Content of kind none gives an object without formats.
    auto *data = new QMimeData;
    switch (content.kind) {
    case PasteboardContent::Kind::text: data->setText(content.text); break;
    // The bytes go back unchanged under the format they were read in, without another encoding.
    case PasteboardContent::Kind::image: data->setData(content.imageFormat, content.imageData); break;
    case PasteboardContent::Kind::files: data->setUrls(content.files); break;
    case PasteboardContent::Kind::none: break;
    }
    return data;
}

} // namespace PasteboardReading
