/*
 * Reads a file's preview on a pool thread and shows it from one optional content. Setting the URL
 * starts a read, and its result comes back as a queued call that stores it, signals the change and
 * asks for a repaint. form, text and paint all look at that stored content, so they change
 * together. A counter raised at each start tells a late result from the current one.
 */
#include "Apps/Files/FilePreview/FilePeekContent.h"

#include "Core/Localization/ByteCountText.h"
#include "Core/Properties/AssignChanged.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FilesModel.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/HostFileSystem.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>

FilePeekContent::FilePeekContent(QQuickItem *parent) : QQuickPaintedItem(parent) {}

void FilePeekContent::setUrl(const QUrl &url)
{
    // Giving the same URL again returns here, so it does not read the file a second time.
    if (!assignChanged(m_url, url))
        return;
    Q_EMIT urlChanged();
    start();
}

QString FilePeekContent::form() const
{
    if (!m_content)
        return QStringLiteral("loading");
    switch (m_content->form) {
    case PreviewReader::Content::Form::image: return QStringLiteral("image");
    case PreviewReader::Content::Form::text: return QStringLiteral("text");
    case PreviewReader::Content::Form::card: break;
    }
    return QStringLiteral("card");
}

void FilePeekContent::start()
{
    // Raised even when no read follows, so that a result still on its way for the previous URL no
    // longer matches and is dropped.
    const quint64 generation = ++m_generation;
    m_content.reset();
    Q_EMIT contentChanged();
    update();
    const FilesModel *files = m_files.of(this);
    if (!m_url.isLocalFile() || !files) {
        // With nothing to read, default content is stored at once; left empty, the form would stay
        // "loading".
        m_content = PreviewReader::Content{};
        Q_EMIT contentChanged();
        return;
    }
    const QPointer<FilePeekContent> self(this);
    QThreadPool::globalInstance()->start([self, generation, disk = &files->operations().disk(),
                                          path = m_url.toLocalFile(), home = QCoreApplication::instance()] {
        PreviewReader::Content content = PreviewReader::read(*disk, path);
        // Posted to the application object because this item may be destroyed while the read runs.
        // The worker only carries self along; it is tested in the queued call.
        QMetaObject::invokeMethod(home, [self, generation, content = std::move(content)] {
            if (!self || self->m_generation != generation)
                return;
            self->m_content = content;
            Q_EMIT self->contentChanged();
            self->update();
        }, Qt::QueuedConnection);
    });
}

QString FilePeekContent::byteCount(const QVariant &size)
{
    if (!size.isValid())
        return {};
    const SystemState *system = m_system.of(this);
    const QLocale locale = system ? system->preferences().formats().locale().qlocale() : QLocale();
    return byteCountText(locale, size.toLongLong());
}

void FilePeekContent::paint(QPainter *painter)
{
    if (!m_content || m_content->image.isNull())
        return;
    const QImage &image = m_content->image;
    const QSizeF fitted = QSizeF(image.size()).scaled(size(), Qt::KeepAspectRatio);
    // The spare room is split evenly: a 200 by 100 image in a 100 by 100 item is fitted to 100 by
    // 50 and drawn 25 down.
    const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(), fitted.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, image);
}

#include "moc_FilePeekContent.cpp"
