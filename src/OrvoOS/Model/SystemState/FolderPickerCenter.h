#pragma once

#include "Model/SystemState/WindowKey.h"

#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

class WindowTable;

// The one pending open, save or choose-folder request and the picker window that shows it, in the
// window table it is given.
class FolderPickerCenter : public QObject
{
    Q_OBJECT

public:
    struct Request {
        bool saving = false;
        std::function<void(const QList<QUrl> &)> completion;
        std::function<void()> cancel;
    };

    explicit FolderPickerCenter(WindowTable &windows, QObject *parent = nullptr);

    // The picker window of the pending request; none when nothing is pending.
    std::optional<WindowKey> windowKey() const { return m_windowKey; }

    // Cancels a pending request, then shows this one in a picker window of the front-most app.
    void present(Request request);
    // Ends the pending request: closes its window, then completes with the URLs, or cancels when
    // there are none.
    void finish(const QList<QUrl> &urls = {});
    // A close of the pending request's window ends the request (which closes the window); true
    // when the key was that window.
    bool closePicker(const WindowKey &key);

Q_SIGNALS:
    void windowKeyChanged();

private:
    WindowTable &m_windows;
    std::optional<Request> m_request;
    std::optional<WindowKey> m_windowKey;
};
