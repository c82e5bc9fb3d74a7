/*
 * Turns a press of the space bar in the Files window into opening or closing Quick Look. Entering
 * a window installs a Monitor there as an event filter, which passes key presses to handle(). A
 * true result from handle() consumes the press; false lets it go on to the focused item.
 */
#include "Apps/Files/QuickLookKey.h"

#include "Model/Files/FilesModel.h"
#include "Model/Files/FilesViewState.h"
#include "Model/SystemState/SystemState.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace {

// One per window, a child of the window.
class Monitor : public QObject
{
public:
    Monitor(QQuickWindow *window, FilesModel *files, SystemState *system)
        : QObject(window), m_window(window), m_files(files), m_system(system)
    {
        setObjectName(QStringLiteral("quickLookKeyMonitor"));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != QEvent::KeyPress || !m_files || !m_system)
            return false;
        return QuickLookKey::handle(*static_cast<QKeyEvent *>(event), m_window->activeFocusItem(), *m_files, *m_system);
    }

private:
    QQuickWindow *m_window;
    QPointer<FilesModel> m_files;
    QPointer<SystemState> m_system;
};

} // namespace

QuickLookKey::QuickLookKey(QQuickItem *parent) : QQuickItem(parent) {}

void QuickLookKey::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    // Leaving a window reports the same change with a null window, and there is nothing to install
    // then.
    if (change != ItemSceneChange || !data.window)
        return;
    if (data.window->findChild<QObject *>(QStringLiteral("quickLookKeyMonitor"), Qt::FindDirectChildrenOnly))
        return;
    FilesModel *files = m_files.of(this);
    SystemState *system = m_system.of(this);
    if (files && system)
        new Monitor(data.window, files, system);
}

bool QuickLookKey::handle(const QKeyEvent &event, const QQuickItem *focused, FilesModel &files,
                          const SystemState &system)
{
    // Shift is not in the mask, so Shift and Space together work like Space alone.
    if (event.key() != Qt::Key_Space
        || (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // A text field or editor takes its spaces; read-only text does not.
    if (focused && (focused->flags() & QQuickItem::ItemAcceptsInputMethod))
        return false;
    if (system.windows().focusedApp() != AppID::files || !files.view().renaming().isEmpty())
        return false;
    // Closing comes before the look at the selection, so an open preview closes even when nothing,
    // or several items, are selected.
    if (files.view().preview()) {
        files.view().setPreview(std::nullopt);
        return true;
    }
    const QSet<QUrl> selection = files.selection();
    if (selection.size() != 1 || !selection.begin()->isLocalFile())
        return false;
    for (const FileItem &item : files.items()) {
        if (item.url == *selection.begin()) {
            // A plain folder leaves the press unused; a package is a directory too but is
            // previewed like a file.
            if (item.isDirectory && !item.isPackage)
                return false;
            files.view().setPreview(item);
            return true;
        }
    }
    return false;
}

#include "moc_QuickLookKey.cpp"
