#include "Platform/HomeClaim.h"

#include "Platform/HostFs.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QByteArray kComeForward = QByteArrayLiteral("come forward\n");
const QByteArray kComing = QByteArrayLiteral("coming\n");
const QByteArray kLeaving = QByteArrayLiteral("leaving\n");

enum class Answer { coming, leaving, none };

// The name the claiming copy answers under: one per user and home, however the home is written.
QString serverName(const QString &home)
{
    const QByteArray key = HostFs::encodePath(HostFs::realPath(home).value_or(HostFs::standardized(home)));
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32);
    return QStringLiteral("orvo-%1-%2").arg(::getuid()).arg(QString::fromLatin1(digest));
}

// One request to the copy that holds the home. None when no copy listens (one still starting, or
// one that has ended) or none answered before the deadline.
Answer askOnce(const QString &home, const QDeadlineTimer &deadline)
{
    QLocalSocket socket;
    socket.connectToServer(serverName(home));
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return Answer::none;
    socket.write(kComeForward);
    socket.flush();
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return Answer::none;
    }
    const QByteArray answer = socket.readLine();
    if (answer == kComing)
        return Answer::coming;
    return answer == kLeaving ? Answer::leaving : Answer::none;
}

} // namespace

std::unique_ptr<HomeClaim> HomeClaim::take(const QString &home)
{
    HostFs::makeFolders(home);
    const QByteArray lockPath = HostFs::encodePath(home + QStringLiteral("/.running"));
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::unique_ptr<HomeClaim>(new HomeClaim(-1, serverName(home)));
    int locked;
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<HomeClaim>(new HomeClaim(fd, serverName(home)));
}

HomeClaim::HomeClaim(int lockFd, QString name)
    : m_lockFd(lockFd)
    , m_name(std::move(name))
{
}

HomeClaim::~HomeClaim()
{
    delete m_server;
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

bool HomeClaim::listen()
{
    if (m_server)
        return m_server->isListening();
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // The claim is ours, so a name still taken is what a copy that was killed left behind.
    if (!m_server->listen(m_name)) {
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name))
            return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
        }
    });
    return true;
}

void HomeClaim::leave()
{
    m_leaving = true;
}

void HomeClaim::answer(QLocalSocket *socket)
{
    if (!socket->canReadLine())
        return;
    if (socket->readLine() == kComeForward) {
        socket->write(m_leaving ? kLeaving : kComing);
        if (m_leaving)
            Q_EMIT turnedAway();
        else
            Q_EMIT forwardRequested();
    }
    socket->disconnectFromServer();
}

bool HomeClaim::askToComeForward(const QString &home, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // A copy that has just claimed the home answers once it is up: until then there is no one to
    // connect to.
    for (;;) {
        const Answer answer = askOnce(home, deadline);
        if (answer != Answer::none || deadline.hasExpired())
            return answer == Answer::coming;
        QThread::msleep(100);
    }
}

HomeClaim::Turn HomeClaim::waitForTurn(const QString &home, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (std::unique_ptr<HomeClaim> claim = take(home))
            return {std::move(claim), false};
        if (askOnce(home, deadline) == Answer::coming)
            return {nullptr, true};
        if (deadline.hasExpired())
            return {};
        QThread::msleep(100);
    }
}

#include "moc_HomeClaim.cpp"
