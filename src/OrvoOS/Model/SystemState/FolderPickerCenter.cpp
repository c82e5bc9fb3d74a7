/*
 * Runs one file request at a time, from opening its picker window to calling back exactly one of
 * its two functions, if that one is set.
 */
#include "Model/SystemState/FolderPickerCenter.h"

#include "Model/SystemState/WindowTable.h"

FolderPickerCenter::FolderPickerCenter(WindowTable &windows, QObject *parent)
    : QObject(parent)
    , m_windows(windows)
{
}

void FolderPickerCenter::present(Request request)
{
    if (m_request)
        finish();
    const AppID app = m_windows.focusedApp().value_or(AppID::files);
    const WindowKey key = WindowKey::filePicker(app);
    const bool saving = request.saving;
    m_request = std::move(request);
    m_windowKey = key;
    Q_EMIT windowKeyChanged();
    m_windows.openFilePicker(key, saving);
}

void FolderPickerCenter::finish(const QList<QUrl> &urls)
{
    if (!m_request)
        return;
    // Request and key are taken out and cleared before the window closes and the callback runs. A
    // closePicker call arriving during the close then returns false instead of finishing twice,
    // and a callback may present a new request.
    const Request request = std::move(*m_request);
    const std::optional<WindowKey> key = m_windowKey;
    m_request.reset();
    m_windowKey.reset();
    Q_EMIT windowKeyChanged();
    if (key)
        m_windows.close(*key);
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
