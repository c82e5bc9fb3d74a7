/*
 * Plays a file drag inside one window by sending it Qt's drag events directly. A drag begins with
 * start, follows the pointer through moveTo, and ends in drop or cancel, both of which go through
 * finish. The window and the mime data last from start to finish.
 */
#include "Shared/FileDrop/SceneFileDrag.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QQuickWindow>

namespace {

constexpr Qt::DropActions kActions = Qt::CopyAction | Qt::MoveAction;

} // namespace

SceneFileDrag::SceneFileDrag(QObject *parent)
    : QObject(parent)
{
}

SceneFileDrag::~SceneFileDrag()
{
    cancel();
}

void SceneFileDrag::start(QQuickItem *source, const QList<QUrl> &urls, QPointF scenePoint)
{
    // An earlier drag is ended first, so its targets get their leave event.
    cancel();
    if (!source || !source->window() || urls.isEmpty())
        return;
    m_window = source->window();
    // The events only borrow this data, so it has to outlive each send.
    m_mime = std::make_unique<QMimeData>();
    m_mime->setUrls(urls);
    m_position = scenePoint;
    Q_EMIT activeChanged();
    Q_EMIT positionChanged();
    QDragEnterEvent enter(scenePoint.toPoint(), kActions, m_mime.get(), Qt::LeftButton, QGuiApplication::keyboardModifiers());
    // Remembered so that cancel sends a leave only after an enter that was handled.
    m_entered = send(enter);
}

void SceneFileDrag::moveTo(QPointF scenePoint)
{
    if (!active())
        return;
    if (scenePoint != m_position) {
        m_position = scenePoint;
        Q_EMIT positionChanged();
    }
    // Sent even when the position is unchanged, which drop relies on.
    QDragMoveEvent move(scenePoint.toPoint(), kActions, m_mime.get(), Qt::LeftButton, QGuiApplication::keyboardModifiers());
    send(move);
}

bool SceneFileDrag::drop()
{
    if (!active())
        return false;
    // Targets learn what lies under the pointer only from a move, and the drop goes to those the
    // last move found: a folder that sprang open under a still pointer has changed what lies there.
    moveTo(m_position);
    QDropEvent event(m_position, kActions, m_mime.get(), Qt::LeftButton, QGuiApplication::keyboardModifiers());
    // Starts as refused, so the result is true only if a receiver accepts the drop.
    event.setAccepted(false);
    const bool taken = send(event) && event.isAccepted();
    m_entered = false;
    finish();
    return taken;
}

void SceneFileDrag::cancel()
{
    if (!active())
        return;
    if (m_entered) {
        QDragLeaveEvent leave;
        send(leave);
    }
    m_entered = false;
    finish();
}

bool SceneFileDrag::send(QEvent &event)
{
    return m_window && QCoreApplication::sendEvent(m_window, &event);
}

void SceneFileDrag::finish()
{
    m_mime.reset();
    // The window is released before the signal, so listeners run after the drag's data is gone.
    m_window.clear();
    Q_EMIT activeChanged();
}

#include "moc_SceneFileDrag.cpp"
