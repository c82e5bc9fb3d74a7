/*
 * Carries out each Edit command by testing the target predicates in a fixed order and handing the
 * work to the first that holds. Files and desktop commands both go through the operations object
 * of the files model, whether the selection came from a window or from the desktop's icons. Cut,
 * Copy, Paste and Select All fall back to sending the key sequence to the focused item. The file
 * and music predicates all fail while text has focus, which is what sends those four to the text.
 */
#include "Model/Edit/EditCommands.h"

#include "Model/Browser/BrowserEngines.h"
#include "Model/Desktop/DesktopFolder.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FileOperations.h"
#include "Model/SystemState/WindowTable.h"
#include "Platform/Responder/FocusResponder.h"

#include <QPointer>
#include <QQuickItem>

#include <algorithm>

namespace {

// A selection in a fixed order, so that what reaches the pasteboard does not vary from run to run.
QList<QUrl> ordered(const QSet<QUrl> &selection)
{
    // A QSet's iteration order can differ between runs. The sort compares the URLs as text, so an
    // item named 10 comes before one named 2.
    QList<QUrl> urls = selection.values();
    std::sort(urls.begin(), urls.end(), [](const QUrl &a, const QUrl &b) { return a.toString() < b.toString(); });
    return urls;
}

} // namespace

EditCommands::EditCommands(WindowTable &windows, FilesModel &files, DesktopFolder &desktop, QObject *parent)
    : QObject(parent)
    , m_windows(windows)
    , m_files(files)
    , m_desktop(desktop)
{
}

bool EditCommands::textFocused() const
{
    // Without a focus item nothing takes typed keys, so the Files, Music and desktop targets stay
    // open.
    QQuickItem *item = FocusResponder::focusItem();
    if (!item)
        return false;
    return FocusResponder::isTextItem(item) || (m_engines && m_engines->contains(item));
}

bool EditCommands::filesTarget() const
{
    return m_windows.focusedApp() == AppID::files && !textFocused();
}

bool EditCommands::musicTarget() const
{
    // The callback is empty until setMusicLibrary is called, and calling an empty std::function
    // throws, so it is tested first.
    return m_music.shown && m_music.shown() && m_windows.focusedApp() == AppID::music && !textFocused();
}

bool EditCommands::onDesktop() const
{
    // Any shown window keeps the desktop from being the target, whichever was clicked last.
    return !m_windows.frontWindow() && !textFocused();
}

void EditCommands::cut()
{
    if (filesTarget())
        m_files.operations().copy(ordered(m_files.selection()));
    else
        FocusResponder::send(QKeySequence::Cut);
}

void EditCommands::copy()
{
    if (filesTarget())
        m_files.operations().copy(ordered(m_files.selection()));
    else if (onDesktop())
        m_files.operations().copy(ordered(m_desktop.selection()));
    else
        FocusResponder::send(QKeySequence::Copy);
}

void EditCommands::paste()
{
    if (filesTarget())
        m_files.paste(false);
    else if (onDesktop())
        pasteOnDesktop(false);
    else
        FocusResponder::send(QKeySequence::Paste);
}

void EditCommands::pasteMove()
{
    if (filesTarget())
        m_files.paste(true);
    else if (onDesktop())
        pasteOnDesktop(true);
}

void EditCommands::selectAll()
{
    if (filesTarget()) {
        m_files.selectAll();
    } else if (musicTarget()) {
        // Called without a test of its own: whoever sets shown must set selectAll and
        // trashSelection too.
        m_music.selectAll();
    } else if (onDesktop()) {
        QSet<QUrl> all;
        for (const FileItem &item : m_desktop.items())
            all.insert(item.url);
        m_desktop.setSelection(all);
    } else {
        FocusResponder::send(QKeySequence::SelectAll);
    }
}

void EditCommands::trashSelection()
{
    if (musicTarget()) {
        m_music.trashSelection();
        return;
    }
    if (!filesTarget() && !onDesktop())
        return;
    // Past the guard above, a target that is not Files is the desktop, so one test picks the
    // selection.
    const QSet<QUrl> selection = filesTarget() ? m_files.selection() : m_desktop.selection();
    if (!selection.isEmpty())
        m_files.operations().requestTrash(ordered(selection));
}

void EditCommands::duplicate()
{
    if (filesTarget())
        m_files.operations().duplicate(ordered(m_files.selection()));
}

void EditCommands::makeAlias()
{
    if (filesTarget())
        m_files.operations().makeAlias(ordered(m_files.selection()));
}

void EditCommands::pasteOnDesktop(bool move)
{
    // The completion callback may run after the desktop model is gone. The QPointer is null by
    // then and the reload is skipped.
    m_files.operations().paste(m_desktop.folder(), move, [desktop = QPointer<DesktopFolder>(&m_desktop)](
                                                              const FileOperations::Arrivals &) {
        if (desktop)
            desktop->reload();
    });
}

#include "moc_EditCommands.cpp"
