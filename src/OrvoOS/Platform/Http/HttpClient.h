#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <atomic>
#include <memory>
#include <optional>

class QThread;
class HttpNetworkThread;

// Set by whoever no longer wants an answer; a waiting call then ends at once and its transfer is
// aborted. The same type as the music library's CancelFlag, so either can be handed in.
using HttpCancel = std::shared_ptr<std::atomic<bool>>;

struct HttpRequest
{
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    // Sent as a POST with this body when set, else a GET.
    std::optional<QByteArray> body;
    // Without data arriving for this long the transfer fails.
    int timeoutMs = 60000;
    // A body that grows past this fails instead of filling memory.
    qint64 maxBodyBytes = 8 * 1024 * 1024;
};

struct HttpAnswer
{
    // False for anything but a completed HTTP exchange: no connection, time-out, abort, a body
    // over its bound or short of its declared length, a scheme other than http or https, or a
    // client shutting down.
    bool transportOk = false;
    int status = 0;
    QByteArray body;
};

// Blocking GETs and POSTs for worker threads over one QNetworkAccessManager that lives on a thread of its
// own. Only http and https leave the client (the manager would also read file:, qrc: and data:),
// and Qt's default redirect policy applies, which never lowers https to http. No cookies, cache or
// credentials are kept. Callers on the GUI thread are refused: a blocking call there would freeze
// the desktop.
class HttpClient
{
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    // Blocks until the answer, the time-out, cancellation or shutDown(); a request with a body is
    // sent as a POST.
    HttpAnswer get(const HttpRequest &request, const HttpCancel &cancel = {});
    // Ends every call in progress and refuses later ones; nothing more is sent.
    void shutDown();

private:
    std::unique_ptr<QThread> m_thread;
    HttpNetworkThread *m_network = nullptr;
    std::atomic<bool> m_shutDown = false;
};
