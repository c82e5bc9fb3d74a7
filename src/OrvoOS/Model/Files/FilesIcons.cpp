// File icons. Which icon a file has needs a look at the disk (is it a folder?), which may be a
// slow mount; that look runs on a worker lane, never where a view paints. The themed picture of
// each icon is drawn once and shared by every path that shows it.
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

QImage drawn(const QString &iconName)
{
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QIcon::fromTheme(iconName).paint(&painter, QRect(0, 0, 64, 64));
    return image;
}

} // namespace

QImage FileOperations::icon(const QUrl &url)
{
    QString name;
    if (!url.isLocalFile()) {
        FileItem entry;
        entry.url = url;
        name = FileListModel::iconName(entry);
    } else {
        const QString path = url.toLocalFile();
        const auto known = m_iconNames.constFind(path);
        if (known == m_iconNames.constEnd()) {
            if (!m_iconsPending.contains(path)) {
                m_iconsPending.insert(path);
                whenDone(m_lookups.track(QtConcurrent::run(&WorkerLanes::lookups(), [disk = &m_disk, path] { return look(*disk, path); })), this,
                    [this, path, url](const IconLook &found) {
                        m_iconsPending.remove(path);
                        m_iconNames.insert(path, found.folder ? QStringLiteral("folder")
                                : QIcon::hasThemeIcon(found.specific) ? found.specific
                                                                      : found.generic);
                        Q_EMIT iconReady(url);
                    });
            }
            return {};
        }
        name = *known;
    }
    auto image = m_iconImages.constFind(name);
    if (image == m_iconImages.constEnd())
        image = m_iconImages.insert(name, drawn(name));
    return *image;
}
