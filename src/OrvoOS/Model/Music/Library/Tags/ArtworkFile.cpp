#include "Model/Music/Library/Tags/ArtworkFile.h"

#include "Platform/HostFs.h"
#include "Platform/WholeFile.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>

namespace ArtworkFile {

namespace {

// What the cover views may allocate to decode one picture: a picture beyond it could never be
// shown, and a header that lies about its size costs nothing.
constexpr int kAllocationMb = 256;
// Checked at no more than this a side: JPEG decodes straight at an eighth of a cover's size, so
// the check stays cheap, yet every byte of it is read.
constexpr int kCheckedSide = 32;

// A format signature alone proves nothing: the header must give a size within the limit, and for
// a picture about to be kept the whole picture must decode.
bool decodes(QIODevice &device, bool whole)
{
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kAllocationMb);
    const QSize full = reader.size();
    if (!full.isValid() || full.isEmpty())
        return false;
    if (qint64(full.width()) * full.height() * 4 > qint64(kAllocationMb) * 1024 * 1024)
        return false;
    if (!whole)
        return true;
    if (full.width() > kCheckedSide || full.height() > kCheckedSide)
        reader.setScaledSize(full.scaled(kCheckedSide, kCheckedSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return !reader.read().isNull();
}

} // namespace

QString pathFor(const QString &folder, const QByteArray &picture)
{
    // The name outlives the process, so it comes from a digest that every process computes alike.
    const QByteArray digest = QCryptographicHash::hash(picture, QCryptographicHash::Sha256).toHex();
    return folder + QStringLiteral("/cover-") + QString::fromLatin1(digest) + QStringLiteral(".img");
}

bool isEarlierName(const QString &fileName)
{
    static const QRegularExpression earlier(QStringLiteral("^cover-[0-9]+-[0-9a-f]{32}\\.img$"));
    return earlier.match(fileName).hasMatch();
}

bool usable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return false;
    // Only what store() decoded whole is written: the header is enough to tell a file left by an
    // older writer, and keeps a rescan of every song cheap.
    return decodes(file, false);
}

bool store(const QString &path, const QByteArray &picture)
{
    QBuffer buffer;
    buffer.setData(picture);
    if (picture.isEmpty() || !buffer.open(QIODevice::ReadOnly) || !decodes(buffer, true))
        return false;
    return !WholeFile::write(path, picture);
}

QString Shelf::keep(const QByteArray &picture)
{
    const QString path = pathFor(m_folder, picture);
    if (const auto kept = m_kept.constFind(path); kept != m_kept.cend())
        return *kept;
    if (usable(path)) {
        // Marked as used, so that the cache's rule for files unused for 30 days never takes a
        // cover the library still shows.
        ::utimensat(AT_FDCWD, HostFs::encodePath(path).constData(), nullptr, 0);
    } else if (!store(path, picture)) {
        return {};
    }
    m_kept.insert(path);
    return path;
}

} // namespace ArtworkFile
