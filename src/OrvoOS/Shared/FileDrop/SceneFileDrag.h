#pragma once

#include <QList>
#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

// Drags files across the one window the whole desktop lives in: every file drag of the system (desktop
// icons, Files items) goes through it. The drop targets under the pointer (the wallpaper, folders,
// windows, the Dock) get ordinary drag events carrying the files' URLs as text/uri-list, the same
// payload a drop from outside the program brings, so every target reads drop.urls and decides
// what a drop means; the host's drag and drop plays no part.
class SceneFileDrag : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    // The pointer in the scene's coordinates while dragging.
    Q_PROPERTY(QPointF position READ position NOTIFY positionChanged)

public:
    explicit SceneFileDrag(QObject *parent = nullptr);
    ~SceneFileDrag() override;

    bool active() const { return m_mime != nullptr; }
    QPointF position() const { return m_position; }

    // Starts dragging the files from a point of the scene of the source's window.
    Q_INVOKABLE void start(QQuickItem *source, const QList<QUrl> &urls, QPointF scenePoint);
    Q_INVOKABLE void moveTo(QPointF scenePoint);
    // Drops at the last point on what lies there now, even when the scene changed under a still
    // pointer (a folder sprang open); true when a target took the files.
    Q_INVOKABLE bool drop();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void activeChanged();
    void positionChanged();

private:
    bool send(QEvent &event);
    void finish();

    QPointer<QQuickWindow> m_window;
    std::unique_ptr<QMimeData> m_mime;
    QPointF m_position;
    bool m_entered = false;
};
