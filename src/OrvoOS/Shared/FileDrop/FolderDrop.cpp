/*
 * Holds the state behind a folder drop target and carries out accepted drops. While a drag is over
 * it, aim sets the highlight and decides whether the target may spring, and spring then shows the
 * folder. A drop ends the aiming, checks the urls with the model, and schedules the bounce, the
 * file change and the end of the absorb on the clock.
 */
#include "Shared/FileDrop/FolderDrop.h"

#include "Core/Clock/Clock.h"
#include "Core/Properties/AssignChanged.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FilePlaces.h"

#include <QGuiApplication>

FolderDrop::FolderDrop(QObject *parent) : QObject(parent) {}

void FolderDrop::use(Clock &clock, FilesModel &model)
{
    m_givenClock = &clock;
    m_givenModel = &model;
}

Clock *FolderDrop::clock()
{
    // The pointer is guarded: if the given clock is destroyed, the engine's is used again.
    return m_givenClock ? m_givenClock.data() : m_clock.of(this);
}

FilesModel *FolderDrop::model()
{
    return m_givenModel ? m_givenModel.data() : m_model.of(this);
}

void FolderDrop::setFolder(const QUrl &folder)
{
    if (assignChanged(m_folder, folder))
        Q_EMIT folderChanged();
}

void FolderDrop::setSpringLoaded(bool springLoaded)
{
    if (assignChanged(m_springLoaded, springLoaded))
        Q_EMIT springLoadedChanged();
}

void FolderDrop::setTargeted(bool targeted, bool springArmed)
{
    // Both flags share one signal, so they are compared and set together and listeners see a
    // matching pair.
    if (m_targeted == targeted && m_springArmed == springArmed)
        return;
    m_targeted = targeted;
    m_springArmed = springArmed;
    Q_EMIT targetedChanged();
}

void FolderDrop::setBounce(bool bounce)
{
    if (assignChanged(m_bounce, bounce))
        Q_EMIT bounceChanged();
}

void FolderDrop::aim(bool entered, bool hasUrls)
{
    // A drag without addresses is treated as if it had left.
    if (!hasUrls)
        entered = false;
    FilesModel *files = model();
    // Whether it may spring is settled as the drag enters: the folder shown then needs no spring.
    const bool arms = entered && m_springLoaded && files
        && FilePlaces::standardized(m_folder) != files->current();
    setTargeted(entered, arms);
}

void FolderDrop::spring()
{
    FilesModel *files = model();
    if (!m_springArmed || !files)
        return;
    // Disarmed before the folder changes, so a second call stops at the guard above; the highlight
    // stays.
    setTargeted(m_targeted, false);
    files->goTo(m_folder, true);
}

bool FolderDrop::drop(const QList<QUrl> &urls, const QPointF &at)
{
    // The highlight ends even when the drop is then refused.
    setTargeted(false, false);
    FilesModel *files = model();
    Clock *time = clock();
    if (!files || !time)
        return false;
    // Other addresses are left out, so a mixed drop goes on with its local files alone.
    QList<QUrl> fileUrls;
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            fileUrls.append(url);
    }
    if (fileUrls.isEmpty() || !files->operations().canDrop(fileUrls, m_folder))
        return false;
    // The keys decide between moving and copying as the drop is made, not when it is carried out.
    const Qt::KeyboardModifiers held = m_modifiers ? m_modifiers() : QGuiApplication::queryKeyboardModifiers();

    // All the absorb values are set before the one signal that announces them.
    m_absorbing = true;
    ++m_absorbId;
    m_absorbFrom = at;
    m_absorbUrl = fileUrls.first();
    Q_EMIT absorbChanged();

    // The bounce is on from 170 ms to 260 ms (170 + 90).
    time->after(bounceAfterMs, this, [this] { setBounce(true); });
    time->after(bounceAfterMs + bounceMs, this, [this] { setBounce(false); });
    // The files go even when the target has gone meanwhile.
    const QPointer<FilesModel> target(files);
    const QUrl folder = m_folder;
    // The model is the context here, not this target, and the folder is a copy, so the change does
    // not depend on the target's lifetime.
    time->after(bounceAfterMs + bounceMs, files, [target, fileUrls, folder, held] {
        if (target)
            target->drop(fileUrls, folder, held);
    });
    // 170 + 90 + 130 gives 390 ms, which is 130 ms after the files were handed over.
    time->after(bounceAfterMs + bounceMs + clearAfterMs, this, [this] {
        m_absorbing = false;
        Q_EMIT absorbChanged();
    });
    return true;
}

#include "moc_FolderDrop.cpp"
