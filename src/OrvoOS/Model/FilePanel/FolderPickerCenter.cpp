#include "Model/FilePanel/FolderPickerCenter.h"

#include "Core/Localization/Localization.h"
#include "Core/Properties/AssignChanged.h"
#include "Model/FilePanel/FolderPickerPanel.h"
#include "Model/SystemState/WindowTable.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/UserDefaults.h"

#include <utility>

FolderPickerCenter::FolderPickerCenter(WindowTable &windows, ConfirmCenter &confirm, UserDefaults &defaults,
    std::shared_ptr<HostFileSystem> disk, Formats formats, QObject *parent)
    : QObject(parent)
    , m_windows(windows)
    , m_confirm(confirm)
    , m_defaults(defaults)
    , m_disk(std::move(disk))
    , m_formats(std::move(formats))
{
}

void FolderPickerCenter::setShownFolder(const std::optional<QUrl> &folder)
{
    if (assignChanged(m_shownFolder, folder))
        Q_EMIT shownFolderChanged();
}

void FolderPickerCenter::present(Request request)
{
    // Decided before the pending request goes, so a picker window at the front passes its app on.
    const WindowKey key = WindowKey::filePicker(m_windows.focusedApp().value_or(AppID::files));
    // A cancelled request's callback may itself ask again; that request is pending now and is
    // replaced as well.
    while (m_request)
        finish();

    m_windowKey = key;
    Q_EMIT windowKeyChanged();
    m_request = std::move(request);
    const QUuid id = m_request->id;
    m_panel = new FolderPickerPanel(*m_request, m_disk, m_formats, this);
    connect(m_panel, &FolderPickerPanel::shownFolderChanged, this, [this](const QUrl &folder) { setShownFolder(folder); });
    connect(m_panel, &FolderPickerPanel::finishRequested, this, [this](const QList<QUrl> &urls) { finish(urls); });
    connect(m_panel, &FolderPickerPanel::targetTaken, this,
        [this, id](const QUrl &target, bool isFolder) { targetTaken(id, target, isFolder); });
    Q_EMIT requestChanged();
    m_windows.openFilePicker(key, m_request->mode.kind == Mode::Kind::save);
}

void FolderPickerCenter::finish(const std::optional<QList<QUrl>> &urls)
{
    if (!m_request)
        return;
    if (m_request->rememberKey && m_shownFolder)
        m_defaults.set(rememberPrefix() + *m_request->rememberKey, m_shownFolder->toLocalFile());

    // The request leaves the centre before anything else happens: closing its window and the
    // callbacks themselves may present a new request, which takes the centre's place for it.
    const Request request = std::move(*m_request);
    m_request.reset();
    FolderPickerPanel *panel = std::exchange(m_panel, nullptr);
    // A listing still on its way must not speak for the next request.
    panel->disconnect(this);
    Q_EMIT requestChanged();
    // After the views have let go of it, which they do when told the request is gone. Its work on
    // the disk goes on without it, never waited for.
    panel->deleteLater();
    setShownFolder(std::nullopt);
    // The key is cleared before the close, so the close goes through instead of coming back here.
    const std::optional<WindowKey> key = std::exchange(m_windowKey, std::nullopt);
    if (key) {
        Q_EMIT windowKeyChanged();
        m_windows.close(*key);
    }

    if (urls && !urls->isEmpty()) {
        if (request.done)
            request.done(*urls);
    } else if (request.cancelled) {
        request.cancelled();
    }
}

void FolderPickerCenter::targetTaken(const QUuid &requestId, const QUrl &target, bool isFolder)
{
    if (!m_request || m_request->id != requestId)
        return;
    const QString name = target.fileName();
    if (isFolder) {
        m_confirm.inform(LF(QStringLiteral("“%@” is a folder."), {name}),
            L(QStringLiteral("Choose another name to save under.")));
        return;
    }
    ConfirmRequest question;
    question.id = QUuid::createUuid();
    question.title = LF(QStringLiteral("“%@” already exists. Do you want to replace it?"), {name});
    question.message = L(QStringLiteral("Replacing it will overwrite its current contents."));
    question.confirm = L(QStringLiteral("Replace"));
    question.icon = QStringLiteral("info");
    question.cancellable = true;
    QPointer<FolderPickerCenter> self(this);
    question.action = [self, requestId, target] {
        // Only the request that asked is answered; one that has ended or been replaced meanwhile
        // gets nothing.
        if (self && self->m_request && self->m_request->id == requestId)
            self->finish(QList<QUrl>{target});
    };
    m_confirm.setRequest(std::move(question));
}

bool FolderPickerCenter::closePicker(const WindowKey &key)
{
    if (m_windowKey != key)
        return false;
    finish();
    return true;
}

#include "moc_FolderPickerCenter.cpp"
