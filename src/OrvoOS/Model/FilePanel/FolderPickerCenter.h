#pragma once

#include "Core/Regional/RegionalSettings.h"
#include "Model/FilePanel/FolderPickerRequest.h"
#include "Model/SystemState/WindowKey.h"

#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

Q_MOC_INCLUDE("Model/FilePanel/FolderPickerPanel.h")

class ConfirmCenter;
class FolderPickerPanel;
class HostFileSystem;
class UserDefaults;
class WindowTable;

// The one pending open, save or choose-folder request of the system and the picker window that
// shows it, in the window table it is given. A new request cancels the pending one first; the
// callbacks of a request run at most once, and only for the request the user answered. The last folder shown for a request is
// remembered under "filePanel.last." + its remember key.
//
// QML reads the pending request's window key and its panel: a picker window shows the panel only
// while its key is the centre's.
class FolderPickerCenter : public QObject
{
    Q_OBJECT

    // The string form of the pending request's window key; empty when idle.
    Q_PROPERTY(QString windowKey READ windowKeyRaw NOTIFY windowKeyChanged)
    // The panel of the pending request; null when idle. A new request brings a new panel.
    Q_PROPERTY(FolderPickerPanel *panel READ panel NOTIFY requestChanged)

public:
    using Request = FolderPickerRequest;
    using Mode = FolderPickerMode;
    using Formats = std::function<RegionalSettings()>;

    // Shows picker windows in windows, asks replace questions through confirm, remembers folders
    // in defaults, reads and changes folders on the disk (shared with the work of panels gone) and
    // lists dates and sizes in the formats.
    FolderPickerCenter(WindowTable &windows, ConfirmCenter &confirm, UserDefaults &defaults,
        std::shared_ptr<HostFileSystem> disk, Formats formats, QObject *parent = nullptr);

    static QString rememberPrefix() { return QStringLiteral("filePanel.last."); }
    UserDefaults &defaults() const { return m_defaults; }

    std::optional<WindowKey> windowKey() const { return m_windowKey; }
    QString windowKeyRaw() const { return m_windowKey ? m_windowKey->toString() : QString(); }
    const std::optional<Request> &request() const { return m_request; }
    FolderPickerPanel *panel() const { return m_panel; }
    // The folder the pending request's panel shows; none until it is first shown.
    std::optional<QUrl> shownFolder() const { return m_shownFolder; }
    void setShownFolder(const std::optional<QUrl> &folder);

    // Cancels a pending request, then shows this one in a picker window of the app in front (Files
    // while the desktop has the focus or no window is shown).
    void present(Request request);
    // Ends the pending request: remembers its shown folder, closes its window, then delivers the
    // locations, or cancels when there are none. Nothing when no request is pending.
    void finish(const std::optional<QList<QUrl>> &urls = std::nullopt);
    Q_INVOKABLE void cancel() { finish(); }
    // A close of the pending request's window ends the request (which closes the window); true
    // when the key was that window.
    bool closePicker(const WindowKey &key);

Q_SIGNALS:
    void windowKeyChanged();
    void requestChanged();
    void shownFolderChanged();

private:
    // A save met an existing item: a folder is never replaced; anything else is replaced only
    // when the user says so, and only while the same request is still pending.
    void targetTaken(const QUuid &requestId, const QUrl &target, bool isFolder);

    WindowTable &m_windows;
    ConfirmCenter &m_confirm;
    UserDefaults &m_defaults;
    std::shared_ptr<HostFileSystem> m_disk;
    Formats m_formats;
    std::optional<WindowKey> m_windowKey;
    std::optional<Request> m_request;
    FolderPickerPanel *m_panel = nullptr;
    std::optional<QUrl> m_shownFolder;
};
