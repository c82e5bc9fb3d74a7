#pragma once

#include "Model/FilePanel/FolderPickerRequest.h"
#include "Model/SystemState/WindowKey.h"
#include "Model/SystemState/WindowState.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

Q_MOC_INCLUDE("Model/FilePanel/FolderPickerPanel.h")
Q_MOC_INCLUDE("Model/SystemState/SystemState.h")

class ConfirmCenter;
class FolderPickerPanel;
class QJSEngine;
class QQmlEngine;
class SystemState;
class UserDefaults;

// The one pending open, save or choose-folder request of the system and the picker window that
// shows it. A new request cancels the pending one first; the callbacks of a request run at most
// once, and only for the request the user answered. The last folder shown for a request is
// remembered under "filePanel.last." + its remember key.
//
// QML reads the pending request's window key and its panel: a picker window shows the panel only
// while its key is the centre's.
class FolderPickerCenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // The string form of the pending request's window key; empty when idle.
    Q_PROPERTY(QString windowKey READ windowKeyRaw NOTIFY windowKeyChanged)
    // The panel of the pending request; null when idle. A new request brings a new panel.
    Q_PROPERTY(FolderPickerPanel *panel READ panel NOTIFY requestChanged)
    // The system whose window table shows the picker windows. The desktop sets it when it is
    // shown; until then every request is cancelled at once. Held weakly.
    Q_PROPERTY(SystemState *system READ system WRITE setSystem NOTIFY systemChanged)

public:
    using Request = FolderPickerRequest;
    using Mode = FolderPickerMode;

    static FolderPickerCenter &shared();
    static FolderPickerCenter *create(QQmlEngine *, QJSEngine *);

    // Asks replace questions through confirm and remembers folders in defaults.
    FolderPickerCenter(ConfirmCenter &confirm, UserDefaults &defaults, QObject *parent = nullptr);

    static QString rememberPrefix() { return QStringLiteral("filePanel.last."); }
    UserDefaults &defaults() const { return m_defaults; }

    SystemState *system() const;
    void setSystem(SystemState *system);
    std::optional<WindowKey> windowKey() const { return m_windowKey; }
    QString windowKeyRaw() const { return m_windowKey ? m_windowKey->toString() : QString(); }
    const std::optional<Request> &request() const { return m_request; }
    FolderPickerPanel *panel() const { return m_panel; }
    // The folder the pending request's panel shows; none until it is first shown.
    std::optional<QUrl> shownFolder() const { return m_shownFolder; }
    void setShownFolder(const std::optional<QUrl> &folder);

    // The app a new request belongs to: Files while the desktop has the focus, else the app of
    // the front-most window that is not minimised, Files when there is none.
    static AppID owner(bool desktopActive, const QList<WindowKey> &zOrder, const QHash<WindowKey, WindowState> &windows);

    // Cancels a pending request, then shows this one in a picker window of the owner app.
    void present(Request request);
    // Ends the pending request: remembers its shown folder, closes its window, then delivers the
    // locations, or cancels when there are none. Nothing when no request is pending.
    void finish(const std::optional<QList<QUrl>> &urls = std::nullopt);
    Q_INVOKABLE void cancel() { finish(); }

Q_SIGNALS:
    void windowKeyChanged();
    void requestChanged();
    void shownFolderChanged();
    void systemChanged();

private:
    // A save met an existing item: a folder is never replaced; anything else is replaced only
    // when the user says so, and only while the same request is still pending.
    void targetTaken(const QUuid &requestId, const QUrl &target, bool isFolder);

    ConfirmCenter &m_confirm;
    UserDefaults &m_defaults;
    QPointer<SystemState> m_system;
    std::optional<WindowKey> m_windowKey;
    std::optional<Request> m_request;
    FolderPickerPanel *m_panel = nullptr;
    std::optional<QUrl> m_shownFolder;
};
