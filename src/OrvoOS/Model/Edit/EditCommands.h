#pragma once

#include <QObject>

#include <functional>

class BrowserEngines;
class DesktopFolder;
class FilesModel;
class WindowTable;

// The system's Edit commands, each sent to one of four targets, decided afresh on every call:
// the focused text field or web page (through the focus item, as typed keys reach it), else the
// Files window when Files is the focused app, else Music's Library page when Music is the focused
// app and shows it, else the desktop's icons when no window is shown. With text focus, Move Item
// Here, Move to Trash, Duplicate and Make Alias do nothing. Keeps no state. Main thread.
class EditCommands : public QObject
{
    Q_OBJECT

public:
    EditCommands(WindowTable &windows, FilesModel &files, DesktopFolder &desktop, QObject *parent = nullptr);

    // The web pages' items, so that focus inside a page counts as text focus; none until the
    // browser runs. The registry outlives the commands.
    void setEngines(BrowserEngines *engines) { m_engines = engines; }
    // Music's Library page: whether one is shown, and Select All and Move to Trash on its song list.
    struct ListCommands
    {
        std::function<bool()> shown;
        std::function<void()> selectAll;
        std::function<void()> trashSelection;
    };
    void setMusicLibrary(ListCommands commands) { m_music = std::move(commands); }

    // Cut copies the Files selection, so that Move Item Here moves it afterwards.
    Q_INVOKABLE void cut();
    Q_INVOKABLE void copy();
    Q_INVOKABLE void paste();
    // Move Item Here.
    Q_INVOKABLE void pasteMove();
    Q_INVOKABLE void selectAll();
    // Move to Trash: asks to remove the Library page's selected songs while Music is in front,
    // else trashes Files' selected items or the desktop's selected icons, asking first where the
    // files model must. The one binding of its key, so that no other binding makes it ambiguous.
    Q_INVOKABLE void trashSelection();
    Q_INVOKABLE void duplicate();
    Q_INVOKABLE void makeAlias();

    bool textFocused() const;
    bool filesTarget() const;
    bool musicTarget() const;
    bool onDesktop() const;

private:
    // Copies (or moves) the pasteboard's files into the desktop's folder.
    void pasteOnDesktop(bool move);

    WindowTable &m_windows;
    FilesModel &m_files;
    DesktopFolder &m_desktop;
    BrowserEngines *m_engines = nullptr;
    ListCommands m_music;
};
