#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

class HostFileSystem;

// What Quick Look shows of a file: the image of an image file, the start of a text file, or
// neither (the summary card). A file is opened once, without waiting: a FIFO, a socket or a device
// is never read, a text file only up to a bounded prefix, and an image only when decoding it stays
// within a memory limit. Any thread.
namespace PreviewReader {

struct Limits
{
    // The bytes of a text file read at most.
    qint64 textBytes = 256 * 1024;
    // The characters of text kept, as the user sees characters.
    int graphemes = 20000;
    // An image is decoded no larger than this, keeping its aspect ratio.
    QSize imageBox{840, 530};
    // The memory an image may take while it is decoded, in megabytes.
    int imageMegabytes = 128;
};

struct Content
{
    enum class Form { card, image, text };

    Form form = Form::card;
    QImage image;
    QString text;
};

Content read(const HostFileSystem &disk, const QString &path, const Limits &limits = {});

// The bytes as UTF-8 with an incomplete sequence at their end left out: the bytes were cut from a
// longer file. None when they are not UTF-8.
std::optional<QString> decodePrefix(const QByteArray &bytes, bool cut);
// The first `count` characters as the user sees them.
QString firstGraphemes(const QString &text, int count);

} // namespace PreviewReader
