// File icons. Which icon a file has needs a look at the disk (is it a folder?), which may be a
// slow mount, and its picture is read from the icon theme's files: both run on workers, never
// where a view paints. The themed picture of each icon is drawn once and shared by every path
// that shows it.
#include "Model/Files/FileOperations.h"

#include "Model/Files/FileListModel.h"
#include "Model/Files/WorkerLanes.h"
#include "Core/WorkScheduler/WorkerResult.h"
#include "Platform/HostFileSystem.h"

#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>


namespace {

// The theme's names for a file: its own type's icon and the generic one of its family.
struct IconLook
{
    bool folder = false;
    QString specific;
    QString generic;
};

IconLook look(const HostFileSystem &disk, const QString &path)
{
    IconLook result;
    if (disk.isFolder(path, false)) {
        result.folder = true;
        return result;
    }
    static const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1),
        QMimeDatabase::MatchExtension);
    result.specific = type.iconName();
    result.generic = type.genericIconName();
    return result;
}

struct ThemeIcon
{
    QString name;
    QImage image;
};

// On the theme's lane only: the picture of each icon is drawn once there.
ThemeIcon themed(const QString &name)
{
    static QHash<QString, QImage> drawn;
    auto image = drawn.constFind(name);
    if (image == drawn.constEnd()) {
        QImage picture(128, 128, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(2);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QIcon::fromTheme(name).paint(&painter, QRect(0, 0, 64, 64));
        painter.end();
        image = drawn.insert(name, picture);
    }
    return {name, *image};
}

ThemeIcon themed(const IconLook &found)
{
    return themed(found.folder ? QStringLiteral("folder")
                  : QIcon::hasThemeIcon(found.specific) ? found.specific
                                                        : found.generic);
}

} // namespace

QImage FileOperations::icon(const QUrl &url)
{
    // A local file is known by its path, anything else by its address.
    const QString key = url.isLocalFile() ? url.toLocalFile() : url.toString();
    const auto known = m_iconNames.constFind(key);
    if (known != m_iconNames.constEnd())
        return m_iconImages.value(*known);
    if (m_iconsPending.contains(key))
        return {};
    m_iconsPending.insert(key);
    QFuture<ThemeIcon> found;
    if (url.isLocalFile()) {
        // The disk first, on its own lane; the theme after, on the theme's.
        found = QtConcurrent::run(&WorkerLanes::lookups(), [disk = &m_disk, key] { return look(*disk, key); })
                    .then(&WorkerLanes::themeIcons(), [](const IconLook &look) { return themed(look); });
    } else {
        FileItem entry;
        entry.url = url;
        found = QtConcurrent::run(&WorkerLanes::themeIcons(), [entry] { return themed(FileListModel::iconName(entry)); });
    }
    whenDone(m_lookups.track(found), this, [this, key, url](const ThemeIcon &icon) {
        m_iconsPending.remove(key);
        m_iconNames.insert(key, icon.name);
        m_iconImages.insert(icon.name, icon.image);
        Q_EMIT iconReady(url);
    });
    return {};
}
