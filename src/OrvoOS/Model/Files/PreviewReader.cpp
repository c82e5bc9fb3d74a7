/*
 * Makes a preview from a file's extension and a bounded part of its content. The extension alone
 * chooses between image and text, and a file of another kind is not opened. An image is measured
 * before it is decoded and shrunk to fit its box; text is read up to a byte limit, decoded as
 * UTF-8 and shortened to a number of graphemes. Whatever fails on the way gives an empty Content.
 */
#include "Model/Files/PreviewReader.h"

#include "Platform/HostFileSystem.h"

#include <QFileInfo>
#include <QIODevice>
#include <QImageReader>
#include <QSet>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

#include <optional>

namespace PreviewReader {

namespace {

const QSet<QString> &imageExtensions()
{
    static const QSet<QString> list = {
        QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
        QStringLiteral("heic"), QStringLiteral("tiff"), QStringLiteral("bmp"), QStringLiteral("webp"),
    };
    return list;
}

const QSet<QString> &textExtensions()
{
    static const QSet<QString> list = {
        QStringLiteral("txt"), QStringLiteral("md"), QStringLiteral("json"), QStringLiteral("csv"),
        QStringLiteral("swift"), QStringLiteral("log"), QStringLiteral("xml"), QStringLiteral("html"),
        QStringLiteral("css"), QStringLiteral("js"), QStringLiteral("py"),
    };
    return list;
}

std::optional<QImage> readImage(QIODevice &file, const Limits &limits)
{
    QImageReader reader(&file);
    reader.setAllocationLimit(limits.imageMegabytes);
    // The size comes without decoding the pixels; an image that doesn't tell it is refused. At
    // four bytes a pixel, 8192 by 8192 takes exactly 256 MB and still passes a limit of 256.
    const QSize full = reader.size();
    if (!full.isValid() || full.isEmpty())
        return std::nullopt;
    // Formats that can't decode at a smaller size decode whole first.
    if (qint64(full.width()) * full.height() * 4 > qint64(limits.imageMegabytes) * 1024 * 1024)
        return std::nullopt;
    // Only shrinks: 4000 by 3000 in a box of 1000 by 1000 becomes 1000 by 750, while a smaller
    // image keeps its size.
    if (full.width() > limits.imageBox.width() || full.height() > limits.imageBox.height())
        reader.setScaledSize(full.scaled(limits.imageBox, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace

std::optional<QString> decodePrefix(const QByteArray &bytes, bool cut)
{
    qsizetype end = bytes.size();
    if (cut) {
        // Back over continuation bytes to the lead byte of the last sequence; drop it when the
        // sequence it starts runs past the end.
        qsizetype lead = end;
        while (lead > 0 && end - lead < 4 && (uchar(bytes.at(lead - 1)) & 0xC0) == 0x80)
            --lead;
        // With the bytes 61 E2 82, lead stops at 2 and E2 announces three bytes; 1 + 3 runs past
        // 3, so end becomes 1 and only 61 is decoded.
        if (lead > 0) {
            const uchar first = uchar(bytes.at(lead - 1));
            const int length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
            if (lead - 1 + length > end)
                end = lead - 1;
        }
    }
    // Stateless makes an incomplete last sequence an error instead of holding it for a next call,
    // hence the trimming above.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(bytes.constData(), end));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString firstGraphemes(const QString &text, int count)
{
    // Each character takes at least one code unit.
    if (text.size() <= count)
        return text;
    // Cutting at a grapheme boundary keeps a letter with its combining accent: two graphemes of e,
    // U+0301, b, c are three code units.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    while (finder.toNextBoundary() >= 0) {
        if (++seen == count)
            return text.left(finder.position());
    }
    return text;
}

Content read(const HostFileSystem &disk, const QString &path, const Limits &limits)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    const bool image = imageExtensions().contains(extension);
    if (!image && !textExtensions().contains(extension))
        return {};
    const std::unique_ptr<QIODevice> file = disk.openToRead(path);
    if (!file)
        return {};
    if (image) {
        if (auto picture = readImage(*file, limits))
            return {Content::Form::image, *picture, {}};
        return {};
    }
    const QByteArray bytes = file->read(limits.textBytes);
    // A file that fits the limit exactly is not cut, so a broken sequence at its end is an error
    // and gives no preview.
    const bool cut = qint64(bytes.size()) < file->size();
    auto decoded = decodePrefix(bytes, cut);
    if (!decoded)
        return {};
    return {Content::Form::text, {}, firstGraphemes(*decoded, limits.graphemes)};
}

} // namespace PreviewReader
