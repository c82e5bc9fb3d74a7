#include "Model/Music/Library/Tags/ArtworkFile.h"

#include "Platform/WholeFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace ArtworkFile {

namespace {

bool recognised(QIODevice &device)
{
    return !QImageReader::imageFormat(&device).isEmpty();
}

} // namespace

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
