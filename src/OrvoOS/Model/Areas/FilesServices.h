#pragma once

#include <memory>

class Clock;
class ConfirmCenter;
class DesktopFolder;
class EditCommands;
class FileOperations;
class FilesModel;
class FilesViewState;
class FolderPickerCenter;
class GeneralPasteboard;
class HostFileSystem;
class Preferences;
class TagStore;
class UserDefaults;
class WindowTable;

// Files and what works on files: the folder picker, the tag list, the file operations over the
// disk it is given, Files' view state and model, the desktop's folder, and the Edit commands that act on
// Files' selection or the desktop's icons.
class FilesServices
{
public:
    // The windows are those the picker opens its window in and the Edit commands ask for the
    // focused app; the preferences give the picker its date formats; files are copied to and
    // pasted from the pasteboard. All outlive the area; the disk is shared, since work of the
    // picker's panels may outlive them.
    struct Setup
    {
        Clock &clock;
        UserDefaults &defaults;
        ConfirmCenter &confirm;
        WindowTable &windows;
        const Preferences &preferences;
        std::shared_ptr<HostFileSystem> disk;
        GeneralPasteboard &pasteboard;
    };

    explicit FilesServices(const Setup &setup);
    ~FilesServices();
    FilesServices(const FilesServices &) = delete;
    FilesServices &operator=(const FilesServices &) = delete;

    FolderPickerCenter &folderPicker() const { return *m_folderPicker; }
    TagStore &tags() const { return *m_tags; }
    FileOperations &fileOperations() const { return *m_fileOperations; }
    FilesViewState &filesView() const { return *m_filesView; }
    FilesModel &files() const { return *m_files; }
    DesktopFolder &desktop() const { return *m_desktop; }
    EditCommands &edit() const { return *m_edit; }

private:
    std::unique_ptr<FolderPickerCenter> m_folderPicker;
    std::unique_ptr<TagStore> m_tags;
    std::unique_ptr<FileOperations> m_fileOperations;
    std::unique_ptr<FilesViewState> m_filesView;
    std::unique_ptr<FilesModel> m_files;
    std::unique_ptr<DesktopFolder> m_desktop;
    std::unique_ptr<EditCommands> m_edit;
};
