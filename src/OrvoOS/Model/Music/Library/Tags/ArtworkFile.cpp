#include "Model/Music/Library/Tags/ArtworkFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QSaveFile>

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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(picture);
    return file.commit();
}

} // namespace ArtworkFile
