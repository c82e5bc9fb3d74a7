/*
 * Keeps one picker request at a time, opens a window for it and hands the outcome to its
 * callbacks. present first finishes a pending request without locations, which runs its cancel
 * callback. finish clears the stored request and key before it closes the window or calls back, so
 * a nested finish finds nothing pending.
 */
#include "Model/Windows/FolderPickerCenter.h"

#include "Model/SystemState/SystemState.h"

FolderPickerCenter &FolderPickerCenter::shared()
{
    static auto *center = new FolderPickerCenter;
    return *center;
}

void FolderPickerCenter::present(Request request)
{
    if (m_request)
        finish();
    SystemState *state = SystemState::current();
    const AppID app = state ? state->focusedApp().value_or(AppID::files) : AppID::files;
    const WindowKey key = WindowKey::filePicker(app);
    const bool saving = request.saving;
    m_request = std::move(request);
    m_windowKey = key;
    Q_EMIT windowKeyChanged();
    if (state)
        state->openFilePicker(key, saving);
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
    if (SystemState *state = SystemState::current(); state && key)
        state->close(*key);
    if (!urls.isEmpty()) {
        if (request.completion)
            request.completion(urls);
    } else if (request.cancel) {
        request.cancel();
    }
}
