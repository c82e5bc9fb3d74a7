#include "Platform/Update/UpdateSwap.h"

#include "Platform/Relaunch/Relaunch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace UpdateSwap {

namespace {

// $1 staged, $2 installed, $3 lock, $4 reopen (1/0), $5 attempt folder, $6 log, $7 status file,
// $8 seconds to wait for the lock, $9 the staged build, then the relaunch command. Functions get
// the relaunch command as their own arguments, since dash keeps no arrays. The lock is held on
// descriptor 9 until the swap is done, so that no start of the program cleans the updates folder
// meanwhile, and closed before reopening, so that the program does not inherit it.
const char *const kScript = R"sh(staged=$1; installed=$2; lock=$3; reopen=$4; unpacked=$5; log=$6; status=$7; wait=$8; build=$9
shift 9
note() {
    mkdir -p -- "$(dirname -- "$log")" "$(dirname -- "$status")"
    printf '%s: %s (%s)\n' "$(date)" "$1" "$installed" >> "$log"
    printf '%s\n%s\n' "$build" "$1" > "$status"
}
reopen_app() {
    if [ "$reopen" = 1 ] && [ "$#" -gt 0 ]; then "$@" </dev/null >/dev/null 2>&1 & fi
}
fail() {
    message=$1; shift
    note "$message"
    rm -rf -- "$installed.new" "$unpacked"
    exec 9<&-
    reopen_app "$@"
    exit 1
}
if ! command exec 9<"$lock" || ! flock -w "$wait" 9; then
    note "OrvoOS didn't quit in time, so the update was left alone"
    exit 1
fi
rm -rf -- "$installed.new" "$installed.previous"
cp -a -- "$staged" "$installed.new" || fail "couldn't copy the new version next to the old one" "$@"
mv -- "$installed" "$installed.previous" || fail "couldn't move the old version aside" "$@"
if ! mv -- "$installed.new" "$installed"; then
    if mv -- "$installed.previous" "$installed"; then
        fail "couldn't put the new version in place" "$@"
    fi
    note "couldn't put the new version in place nor move the old one back; both are kept beside it"
    exit 1
fi
rm -rf -- "$installed.previous" "$unpacked"
rm -f -- "$log"
exec 9<&-
reopen_app "$@"
exit 0
)sh";

} // namespace

QStringList arguments(const Job &job)
{
    return QStringList{QStringLiteral("-c"), QString::fromUtf8(kScript), QStringLiteral("sh"), job.staged,
                       job.installed, job.lock, job.reopen ? QStringLiteral("1") : QStringLiteral("0"),
                       job.unpacked, job.log, job.status, QString::number(job.waitSeconds),
                       QString::number(job.build)}
        + job.relaunch;
}

bool start(const Job &job, const QString &shell)
{
    return Relaunch::startWaiter(shell, arguments(job), job.environment);
}

bool canReplace(const QString &installed)
{
    // The effective ids, as the script that replaces it runs with them.
    const QString parent = QFileInfo(QDir::cleanPath(installed)).absolutePath();
    return ::faccessat(AT_FDCWD, QFile::encodeName(parent).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

} // namespace UpdateSwap

ProcessLock::~ProcessLock()
{
    release();
}

bool ProcessLock::hold(const QString &path)
{
    if (m_fd >= 0)
        return true;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void ProcessLock::release()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
}
