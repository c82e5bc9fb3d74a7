#include "Core/Assets/PhotoWallpapers.h"

#include "Core/Assets/PhotoFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHash>
#include <QImageReader>
#include <QMutex>

namespace PhotoWallpapers {

namespace {

QMutex g_lock;
QHash<QString, QImage> g_thumbs;
QString g_fullPath;
QSize g_fullShown;
QImage g_full;
QHash<QString, Problem> g_problems;

// The size to decode a picture of `stored` pixels at, so that it fits in a square of maxSide, or,
// with a valid `shown`, covers it; never larger than stored.
QSize decodeSize(QSize stored, const QSize &shown, int maxSide)
{
    if (shown.isValid() && !shown.isEmpty()) {
        const QSize cover = stored.scaled(shown, Qt::KeepAspectRatioByExpanding);
        return cover.width() < stored.width() ? cover : stored;
    }
    if (std::max(stored.width(), stored.height()) > maxSide)
        return stored.scaled(maxSide, maxSide, Qt::KeepAspectRatio);
    return stored;
}

struct Decoded
{
    QImage image;
    Problem problem = Problem::unreadable;
    QString reason;
};

Decoded refused(Problem problem, QString reason)
{
    return {QImage(), problem, std::move(reason)};
}

// Decodes `path` with its orientation applied at decodeSize(); formats that can decode at reduced
// size (JPEG) never decode the full picture.
Decoded scaled(const QString &path, const QSize &shown, int maxSide)
{
    PhotoFile::Contents file = PhotoFile::read(path, kMaxFileBytes, kReadLimit);
    switch (file.outcome) {
    case PhotoFile::Outcome::read:
        break;
    case PhotoFile::Outcome::tooLarge:
        return refused(Problem::tooLarge, file.reason);
    case PhotoFile::Outcome::tooSlow:
        return refused(Problem::tooSlow, file.reason);
    case PhotoFile::Outcome::unreadable:
        return refused(Problem::unreadable, file.reason);
    }
    QBuffer buffer(&file.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(int(kMaxPixels * 4 / (1024 * 1024)));
    QSize stored = reader.size();
    if (!stored.isValid())
        return refused(Problem::unreadable, reader.errorString());
    if (qint64(stored.width()) * stored.height() > kMaxPixels) {
        return refused(Problem::tooLarge, QStringLiteral("%1 × %2 pixels is more than a wallpaper may hold")
                                              .arg(stored.width())
                                              .arg(stored.height()));
    }
    // The reader reports the stored size; a quarter turn swaps the sides it will deliver.
    const bool quarterTurn = reader.transformation() & QImageIOHandler::TransformationRotate90;
    if (quarterTurn)
        stored.transpose();
    QSize wanted = decodeSize(stored, shown, maxSide);
    if (wanted != stored) {
        if (quarterTurn)
            wanted.transpose();
        reader.setScaledSize(wanted);
    }
    QImage result = reader.read();
    if (result.isNull())
        return refused(Problem::unreadable, reader.errorString());
    return {result, Problem::unreadable, QString()};
}

// Keeps the outcome of a decode of `path`; receivers on the main thread hear of a failure, and of
// a success after one, through their event loop.
QImage reported(const QString &path, const Decoded &decoded, QString *error)
{
    if (decoded.image.isNull()) {
        if (error)
            *error = decoded.reason;
        {
            QMutexLocker lock(&g_lock);
            g_problems.insert(path, decoded.problem);
        }
        Q_EMIT Failures::instance().failed(path);
        return {};
    }
    bool recovered;
    {
        QMutexLocker lock(&g_lock);
        recovered = g_problems.remove(path) > 0;
    }
    if (recovered)
        Q_EMIT Failures::instance().recovered(path);
    return decoded.image;
}

} // namespace

Failures &Failures::instance()
{
    static Failures *failures = [] {
        auto *made = new Failures;
        made->moveToThread(QCoreApplication::instance()->thread());
        return made;
    }();
    return *failures;
}

std::optional<Problem> problemOf(const QString &path)
{
    QMutexLocker lock(&g_lock);
    const auto found = g_problems.constFind(path);
    if (found == g_problems.constEnd())
        return std::nullopt;
    return *found;
}

QImage thumb(const QString &path, QString *error)
{
    {
        QMutexLocker lock(&g_lock);
        const auto found = g_thumbs.constFind(path);
        if (found != g_thumbs.constEnd())
            return *found;
    }
    const QImage made = reported(path, scaled(path, QSize(), 480), error);
    if (made.isNull())
        return made;
    QMutexLocker lock(&g_lock);
    g_thumbs.insert(path, made);
    return made;
}

QImage image(const QString &path, const QSize &shown, QString *error)
{
    {
        QMutexLocker lock(&g_lock);
        if (!g_full.isNull() && g_fullPath == path && g_fullShown == shown)
            return g_full;
    }
    const QImage made = reported(path, scaled(path, shown, 3840), error);
    if (made.isNull())
        return made;
    QMutexLocker lock(&g_lock);
    g_fullPath = path;
    g_fullShown = shown;
    g_full = made;
    return made;
}

} // namespace PhotoWallpapers

#include "moc_PhotoWallpapers.cpp"
