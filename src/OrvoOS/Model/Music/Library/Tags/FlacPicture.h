#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The picture of a FLAC file's PICTURE metadata blocks: the first front cover (type 3) at once,
// else, after the last metadata block, the first picture of any other type. Only the signature,
// the block headers and PICTURE blocks are read; every other block is skipped, so the audio is
// never touched. Truncated or malformed blocks give the best picture found before them.
namespace FlacPicture {

// Where the blocks come from: read answers how many bytes it gave (fewer at the end, -1 on an
// error); skip moves on by count bytes (its failure is ignored, the next read tells).
struct Source
{
    std::function<qint64(char *, qint64)> read;
    std::function<void(qint64)> skip;
};

std::optional<QByteArray> find(const Source &source);
// Over bytes in memory.
std::optional<QByteArray> inBytes(const QByteArray &bytes);
// Over a regular file, opened read-only through its HostFs path and closed on every way out.
std::optional<QByteArray> inFile(const QString &path);

} // namespace FlacPicture
