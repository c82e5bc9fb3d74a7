/*
 * Keeps one session token as a small text file, with the disk work split from the callers. load,
 * save and clear only queue work on a pool of one thread; the static read, write and remove do the
 * steps and get the path as an argument, so they use no member. A failed write or removal ends in
 * a log line, while a failed read looks the same as no token.
 */
#include "Platform/Secrets/FileSessionStore.h"

#include "Core/WorkScheduler/IdleThreads.h"
#include "Core/WorkScheduler/WorkerResult.h"
#include "Platform/AppPaths.h"
#include "Platform/Secrets/SecretsLog.h"
#include "Platform/WholeFile.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray sessionFileNative(const QString &path)
{
    return QFile::encodeName(path);
}

// The folder, with its missing parents; one made here is 0700. An existing one is left as it is.
bool makeSessionFolder(const QString &folder)
{
    const QByteArray native = sessionFileNative(folder);
    struct stat info{};
    if (::lstat(native.constData(), &info) == 0)
        return S_ISDIR(info.st_mode);
    const QString parent = QFileInfo(folder).path();
    // With only /a present, /a/b/c first asks for /a/b, which finds /a; then b and c are made in
    // turn. A parent equal to its folder ends the climb.
    if (parent != folder && !makeSessionFolder(parent))
        return false;
    return ::mkdir(native.constData(), 0700) == 0 || errno == EEXIST;
}

} // namespace

QString FileSessionStore::standardPath()
{
    return AppPaths::supportDir() + QStringLiteral("/.calderwick-session");
}

FileSessionStore::FileSessionStore(const QString &path, QObject *parent)
    : SessionStore(parent)
    , m_path(path)
{
    // One thread takes the queue in order, so a load asked for after a save reads what that save
    // left.
    m_worker.setMaxThreadCount(1);
    endIdleThreadsSoon(m_worker);
}

FileSessionStore::~FileSessionStore()
{
    m_worker.waitForDone();
}

void FileSessionStore::load(const QObject *context, Loaded done)
{
    QPointer<const QObject> alive(context);
    whenDone(QtConcurrent::run(&m_worker, &FileSessionStore::read, m_path), this,
             [alive, done = std::move(done)](const std::optional<QString> &token) {
                 if (alive)
                     done(token);
             });
}

void FileSessionStore::save(const QString &token)
{
    m_worker.start([path = m_path, token] {
        if (!write(path, token))
            qCWarning(lcAccount) << "The session file could not be written";
    });
}

void FileSessionStore::clear()
{
    m_worker.start([path = m_path] {
        if (!remove(path))
            qCWarning(lcAccount) << "The session file could not be removed";
    });
}

std::optional<QString> FileSessionStore::read(const QString &path)
{
    // O_NOFOLLOW makes a link in the file's place fail to open, and O_NONBLOCK keeps a named pipe
    // there from holding the worker until a writer comes.
    const int fd = ::open(sessionFileNative(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat info{};
    QByteArray bytes;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxBytes;
    if (ok) {
        // A file left wider by another program is narrowed before its secret is used again.
        if ((info.st_mode & 077) != 0)
            ::fchmod(fd, 0600);
        bytes.resize(qsizetype(info.st_size));
        qsizetype got = 0;
        while (ok && got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            // Reads may come in pieces: 40 bytes as 25 and then 15 take got to 25 and 40. A read
            // of 0 before the end means that the file shrank after fstat, and the part already
            // read is dropped.
            ok = n > 0;
            got += std::max<ssize_t>(n, 0);
        }
    }
    ::close(fd);
    if (!ok)
        return std::nullopt;
    const QString token = QString::fromUtf8(bytes).trimmed();
    if (token.isEmpty())
        return std::nullopt;
    return token;
}

bool FileSessionStore::write(const QString &path, const QString &token)
{
    return makeSessionFolder(QFileInfo(path).path()) && !WholeFile::write(path, token.toUtf8(), WholeFile::Access::ownerOnly);
}

bool FileSessionStore::remove(const QString &path)
{
    // A file that is already gone counts as removed, so clearing twice logs no warning.
    return ::unlink(sessionFileNative(path).constData()) == 0 || errno == ENOENT;
}
