#include "Platform/Http/HttpClient.h"

#include "Platform/Http/DeclaredLength.h"

#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QWaitCondition>

Q_LOGGING_CATEGORY(lcHttp, "orvo.http", QtWarningMsg)

namespace {

// One call's meeting point: the network thread fills it, the caller waits on it. Shared, so a
// caller that gave up leaves it behind safely.
struct HttpPending
{
    QMutex mutex;
    QWaitCondition done;
    bool finished = false;
    // Set by a caller that stopped waiting: a request not yet sent is then never sent.
    bool abandoned = false;
    HttpAnswer answer;
    QPointer<QNetworkReply> reply;
};

// How often a waiting caller looks at its cancel flag and at shutdown.
constexpr unsigned long kHttpWaitSliceMs = 50;
// The manager opens at most six connections to one host and queues further requests inside, with
// their time-outs already running: a burst would time out unsent. Requests beyond this many wait
// here instead, and their time-out starts when they are handed over.
constexpr int kRequestsPerHost = 6;

struct HttpQueued
{
    HttpRequest request;
    std::shared_ptr<HttpPending> pending;
};

} // namespace

// Lives on the client's own thread with the manager it makes on first use.
class HttpNetworkThread : public QObject
{
public:
    void enqueue(const HttpRequest &request, const std::shared_ptr<HttpPending> &pending)
    {
        const QString host = hostOf(request.url);
        if (m_sending.value(host) < kRequestsPerHost)
            start(host, request, pending);
        else
            m_waiting[host].append(HttpQueued{request, pending});
    }

private:
    // Requests share the manager's connections by scheme, host and port.
    static QString hostOf(const QUrl &url)
    {
        return url.scheme() + QLatin1Char('/') + url.host() + QLatin1Char(':') + QString::number(url.port());
    }

    void sendNext(const QString &host)
    {
        QList<HttpQueued> &waiting = m_waiting[host];
        while (!waiting.isEmpty()) {
            const HttpQueued next = waiting.takeFirst();
            const bool abandoned = [&] {
                QMutexLocker lock(&next.pending->mutex);
                return next.pending->abandoned;
            }();
            if (!abandoned) {
                start(host, next.request, next.pending);
                break;
            }
        }
        if (waiting.isEmpty())
            m_waiting.remove(host);
    }

    void start(const QString &host, const HttpRequest &request, const std::shared_ptr<HttpPending> &pending)
    {
        ++m_sending[host];
        if (!m_network) {
            m_network = new QNetworkAccessManager(this);
            m_network->setCookieJar(nullptr);
        }
        QNetworkRequest outgoing(request.url);
        outgoing.setTransferTimeout(request.timeoutMs);
        outgoing.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        outgoing.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        for (const auto &[name, value] : request.headers)
            outgoing.setRawHeader(name, value);
        QNetworkReply *reply = request.body ? m_network->post(outgoing, *request.body) : m_network->get(outgoing);
        {
            QMutexLocker lock(&pending->mutex);
            pending->reply = reply;
        }
        const qint64 bound = request.maxBodyBytes;
        connect(reply, &QNetworkReply::downloadProgress, reply, [reply, bound](qint64 received, qint64 total) {
            if (received > bound || total > bound)
                reply->abort();
        });
        connect(reply, &QNetworkReply::finished, reply, [this, host, reply, pending, bound] {
            HttpAnswer answer;
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            answer.status = status.toInt();
            // A server's error status is still an answer; only the transport's own errors are not.
            const QNetworkReply::NetworkError error = reply->error();
            const bool transportError = error != QNetworkReply::NoError
                && (!status.isValid() || error < QNetworkReply::ContentAccessDenied
                    || error == QNetworkReply::ProtocolUnknownError || error == QNetworkReply::ProtocolFailure);
            if (!transportError && status.isValid()) {
                answer.body = reply->readAll();
                answer.transportOk = answer.body.size() <= bound
                    && !bodyShorterThanDeclared(reply->rawHeaderPairs(), answer.body.size());
                if (!answer.transportOk)
                    answer.body.clear();
            }
            reply->deleteLater();
            {
                QMutexLocker lock(&pending->mutex);
                pending->answer = answer;
                pending->finished = true;
                pending->done.wakeAll();
            }
            if (--m_sending[host] == 0)
                m_sending.remove(host);
            sendNext(host);
        });
    }

    QNetworkAccessManager *m_network = nullptr;
    QHash<QString, int> m_sending;
    QHash<QString, QList<HttpQueued>> m_waiting;
};

HttpClient::HttpClient()
    : m_thread(std::make_unique<QThread>())
    , m_network(new HttpNetworkThread)
{
    m_thread->setObjectName(QStringLiteral("HttpClient"));
    m_network->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_network, &QObject::deleteLater);
    m_thread->start();
}

HttpClient::~HttpClient()
{
    shutDown();
    m_thread->quit();
    m_thread->wait();
}

void HttpClient::shutDown()
{
    m_shutDown = true;
}

HttpAnswer HttpClient::get(const HttpRequest &request, const HttpCancel &cancel)
{
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        qCWarning(lcHttp) << "blocking request refused on the GUI thread:" << request.url.host();
        return {};
    }
    const QString scheme = request.url.scheme();
    if (!request.url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    const auto cancelled = [&] { return m_shutDown.load() || (cancel && cancel->load()); };
    if (cancelled())
        return {};
    auto pending = std::make_shared<HttpPending>();
    QMetaObject::invokeMethod(m_network, [network = m_network, request, pending] { network->enqueue(request, pending); },
                              Qt::QueuedConnection);
    QMutexLocker lock(&pending->mutex);
    while (!pending->finished) {
        if (cancelled()) {
            pending->abandoned = true;
            QMetaObject::invokeMethod(m_network, [pending] {
                if (pending->reply)
                    pending->reply->abort();
            }, Qt::QueuedConnection);
            return {};
        }
        pending->done.wait(&pending->mutex, kHttpWaitSliceMs);
    }
    return pending->answer;
}
