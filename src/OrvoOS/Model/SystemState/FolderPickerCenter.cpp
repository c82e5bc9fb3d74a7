#include "Model/SystemState/FolderPickerCenter.h"

#include "Model/SystemState/SystemState.h"

FolderPickerCenter::FolderPickerCenter(SystemState &system, QObject *parent)
    : QObject(parent)
    , m_system(system)
{
}

void FolderPickerCenter::present(Request request)
{
    if (m_request)
        finish();
    const AppID app = m_system.focusedApp().value_or(AppID::files);
    const WindowKey key = WindowKey::filePicker(app);
    const bool saving = request.saving;
    m_request = std::move(request);
    m_windowKey = key;
    Q_EMIT windowKeyChanged();
    m_system.openFilePicker(key, saving);
}

void FolderPickerCenter::finish(const QList<QUrl> &urls)
{
    if (!m_request)
        return;
    const Request request = std::move(*m_request);
    const std::optional<WindowKey> key = m_windowKey;
    m_request.reset();
    m_windowKey.reset();
    Q_EMIT windowKeyChanged();
    if (key)
        m_system.close(*key);
    if (!urls.isEmpty()) {
        if (request.completion)
            request.completion(urls);
    } else if (request.cancel) {
        request.cancel();
    }
}

bool FolderPickerCenter::closePicker(const WindowKey &key)
{
    if (m_windowKey != key)
        return false;
    finish();
    return true;
}
