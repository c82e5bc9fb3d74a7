#pragma once

#include <memory>

class Clock;
class ConfirmCenter;
class FolderPickerCenter;
class FontCatalog;
class HostFileSystem;
class RichTextCodec;
class TextEditModel;
class UserDefaults;
class WindowTable;

// The Text Editor: its document model over the disk, with the host's fonts and the RTF codec it
// reads and writes rich documents with, and the untitled text an earlier ending kept. Its dialogs go to the confirm centre, its save panel to the picker, and the
// window it closes after the last document is in the window table; all outlive the area.
class TextEditServices
{
public:
    struct Setup
    {
        Clock &clock;
        UserDefaults &defaults;
        ConfirmCenter &confirm;
        FolderPickerCenter &picker;
        WindowTable &windows;
        HostFileSystem &disk;
    };

    explicit TextEditServices(const Setup &setup);
    ~TextEditServices();
    TextEditServices(const TextEditServices &) = delete;
    TextEditServices &operator=(const TextEditServices &) = delete;

    TextEditModel &textEdit() const { return *m_textEdit; }

private:
    std::unique_ptr<FontCatalog> m_fonts;
    std::unique_ptr<RichTextCodec> m_codec;
    std::unique_ptr<TextEditModel> m_textEdit;
};
