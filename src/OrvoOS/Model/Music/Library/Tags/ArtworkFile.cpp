#include "Model/Music/Library/Tags/ArtworkFile.h"

#include "Platform/WholeFile.h"

#include <QBuffer>
#include <QHashFunctions>
#include <QFile>
#include <QImageReader>

namespace ArtworkFile {

namespace {

bool recognised(QIODevice &device)
{
    return !QImageReader::imageFormat(&device).isEmpty();
}

} // namespace

QString pathFor(const QString &folder, const QByteArray &picture)
{
    // Seeds of our own: the hashes name files that outlive the process, so no per-run seed.
    const size_t first = qHashBits(picture.constData(), size_t(picture.size()), 0x5eed0001);
    const size_t second = qHashBits(picture.constData(), size_t(picture.size()), 0x5eed0002);
    return folder + QStringLiteral("/cover-%1-%2%3.img")
        .arg(picture.size())
        .arg(quint64(first), 16, 16, QLatin1Char('0'))
        .arg(quint64(second), 16, 16, QLatin1Char('0'));
}

bool usable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return false;
    return recognised(file);
}

bool store(const QString &path, const QByteArray &picture)
{
    QBuffer buffer;
    buffer.setData(picture);
    if (picture.isEmpty() || !buffer.open(QIODevice::ReadOnly) || !recognised(buffer))
        return false;
    return !WholeFile::write(path, picture);
}

} // namespace ArtworkFile
