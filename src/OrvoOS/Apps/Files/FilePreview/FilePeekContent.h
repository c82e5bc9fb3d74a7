#pragma once

#include "Core/Qml/EngineServices.h"
#include "Model/Files/PreviewReader.h"

#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class FilesModel;
class SystemState;

// The content of a file as Quick Look shows it, read once on a worker when the file is given:
// the image, drawn here scaled to fit while keeping its aspect ratio, the start of a text for the
// view to show, or neither, when the view shows its summary card. Until the read ends, form is
// "loading"; a read for an earlier file is dropped.
class FilePeekContent : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    // "loading", "image", "text" or "card".
    Q_PROPERTY(QString form READ form NOTIFY contentChanged)
    Q_PROPERTY(QString text READ text NOTIFY contentChanged)

public:
    explicit FilePeekContent(QQuickItem *parent = nullptr);

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    QString form() const;
    QString text() const { return m_content ? m_content->text : QString(); }

    // A size in the platform's byte-count form in the user's formats; empty for none.
    Q_INVOKABLE QString byteCount(const QVariant &size);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void urlChanged();
    void contentChanged();

private:
    void start();

    EngineService<SystemState> m_system;
    EngineService<FilesModel> m_files;
    QUrl m_url;
    std::optional<PreviewReader::Content> m_content;
    quint64 m_generation = 0;
};
