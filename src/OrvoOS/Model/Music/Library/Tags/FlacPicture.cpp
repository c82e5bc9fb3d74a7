/*
 * Walks the metadata blocks at the head of a FLAC stream and picks out one embedded picture.
 * find() does the walk through the two callbacks of a Source; inBytes() and inFile() only supply
 * one, over memory or over a file descriptor. The Source alone holds the position, so a block's
 * data has to be read or skipped in full before the next header is read.
 */
#include "Model/Music/Library/Tags/FlacPicture.h"

#include "Platform/HostFs.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FlacPicture {

namespace {

constexpr int kPictureBlock = 6;
constexpr quint32 kFrontCover = 3;

// The caller has checked that four bytes lie at this offset; nothing is checked here. Reading as
// uchar keeps bytes from 0x80 up from being sign-extended into the higher ones.
quint32 bigEndian32(const QByteArray &data, quint64 at)
{
    const auto *p = reinterpret_cast<const uchar *>(data.constData()) + at;
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

// The picture of one PICTURE block's data, or none when its fields run past its end. Lengths add
// up in 64 bits: declared lengths near 2^32 must not wrap around into a small offset.
std::optional<QByteArray> pictureOf(const QByteArray &data, quint32 *type)
{
    const auto size = quint64(data.size());
    if (size < 8)
        return std::nullopt;
    const quint64 n = bigEndian32(data, 4);
    if (n + 12 > size)
        return std::nullopt;
    // With a 10-byte MIME type (n = 10) and no description (m = 0), the description's length is at
    // 18, the picture's length at 38 and the picture itself at 42.
    const quint64 m = bigEndian32(data, 8 + n);
    if (n + m + 32 > size)
        return std::nullopt;
    const quint64 d = bigEndian32(data, n + m + 28);
    // A block with no picture bytes counts as none, so it can't become the fallback.
    if (d == 0 || n + m + 32 + d > size)
        return std::nullopt;
    *type = bigEndian32(data, 0);
    return data.mid(qsizetype(n + m + 32), qsizetype(d));
}

} // namespace

std::optional<QByteArray> find(const Source &source)
{
    char signature[4];
    if (source.read(signature, 4) != 4 || QByteArrayView(signature, 4) != "fLaC")
        return std::nullopt;
    std::optional<QByteArray> fallback;
    while (true) {
        uchar header[4];
        if (source.read(reinterpret_cast<char *>(header), 4) != 4)
            return fallback;
        const bool last = header[0] & 0x80;
        const int type = header[0] & 0x7f;
        // Three bytes hold the length, so the buffer for a PICTURE block stays below 16 MiB
        // whatever the header declares.
        const qint64 length = qint64(header[1]) << 16 | qint64(header[2]) << 8 | qint64(header[3]);
        if (type == kPictureBlock) {
            QByteArray data(length, Qt::Uninitialized);
            const qint64 got = source.read(data.data(), length);
            // A short block is dropped, but the position still moves past its declared end, so
            // that leftover data isn't taken for a header. The next header read then finds the end
            // and the fallback is returned.
            if (got < length) {
                if (got >= 0)
                    source.skip(length - got);
            } else {
                quint32 pictureType = 0;
                if (std::optional<QByteArray> picture = pictureOf(data, &pictureType)) {
                    if (pictureType == kFrontCover)
                        return picture;
                    if (!fallback)
                        fallback = std::move(picture);
                }
            }
        } else {
            source.skip(length);
        }
        if (last)
            return fallback;
    }
}

std::optional<QByteArray> inBytes(const QByteArray &bytes)
{
    qint64 at = 0;
    const Source source{
        [&](char *into, qint64 count) {
            // A skip may carry the position past the end: at 120 of 100 bytes, the clamp turns -20
            // into 0, which find() takes as the end.
            const qint64 n = std::clamp<qint64>(bytes.size() - at, 0, count);
            std::memcpy(into, bytes.constData() + at, size_t(n));
            at += n;
            return n;
        },
        [&](qint64 count) { at += count; },
    };
    return find(source);
}

std::optional<QByteArray> inFile(const QString &path)
{
    // Without O_NONBLOCK a pipe's open waits for a writer; anything but a regular file is left.
    const int fd = ::open(HostFs::encodePath(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    const Source source{
        [fd](char *into, qint64 count) {
            qint64 total = 0;
            // One read() may give less than asked for, so it repeats until count is reached;
            // find() then sees a short count only at the file's end.
            while (total < count) {
                const ssize_t n = ::read(fd, into + total, size_t(count - total));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    return qint64(-1);
                if (n == 0)
                    break;
                total += n;
            }
            return total;
        },
        [fd](qint64 count) { ::lseek(fd, off_t(count), SEEK_CUR); },
    };
    std::optional<QByteArray> picture = find(source);
    ::close(fd);
    return picture;
}

} // namespace FlacPicture
