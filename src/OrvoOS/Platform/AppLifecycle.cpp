/*
 * Ends the process through a chain of steps: requestQuit marks the quit, waitForWork polls the
 * unfinished work, keepUnfinished records what is left, shutDownEngine stops the engine under a
 * time limit, and terminate signals, flushes the defaults and exits. Without a work count or an
 * engine hook the matching wait is skipped. Two flags keep the chain one-way: m_quitting lets it
 * start once and m_terminated lets it end once.
 */
#include "Platform/AppLifecycle.h"

#include "Core/Localization/Localization.h"
#include "Platform/UserDefaults.h"
#include "Platform/Relaunch/Relaunch.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

// The two limits add up to 54000 ms, so maxWaitPolls has to be at least 541 for this to build.
static_assert(AppLifecycle::pendingWorkLimitMs + AppLifecycle::engineShutdownLimitMs < Relaunch::maxWaitPolls * 100,
    "a relaunch must not start the next instance while this one still finishes its work");

namespace {

// What the last quit went on without, for the next start.
const QString kUnfinishedKey = QStringLiteral("quit.unfinishedChanges");

// A signal handler may only write to a descriptor; the notifier reads it on the main thread.
int g_signalPipe[2] = {-1, -1};

void onTerminateSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_signalPipe[0], &byte, 1);
}

} // namespace

AppLifecycle::AppLifecycle(Clock &clock, UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_defaults(defaults)
    , m_exit([] { QCoreApplication::exit(0); })
    , m_relaunch([this] { Relaunch::now([this] { requestQuit(); }); })
{
}

void AppLifecycle::setEngineShutdown(EngineShutdown shutdown)
{
    m_engineShutdown = std::move(shutdown);
}

void AppLifecycle::setExit(std::function<void()> exit)
{
    m_exit = std::move(exit);
}

void AppLifecycle::setPendingWork(std::function<int()> count)
{
    m_pendingWork = std::move(count);
}

void AppLifecycle::setPendingWorkNames(std::function<QStringList()> names)
{
    m_pendingWorkNamer = std::move(names);
}

QStringList AppLifecycle::takeUnfinishedAtLastQuit()
{
    const QStringList unfinished = m_defaults.stringArrayValue(kUnfinishedKey).value_or(QStringList());
    if (m_defaults.contains(kUnfinishedKey))
        m_defaults.remove(kUnfinishedKey);
    return unfinished;
}

void AppLifecycle::setLeaveCheck(std::function<bool()> check)
{
    m_leaveCheck = std::move(check);
}

void AppLifecycle::didFinishLaunching()
{
    // Scroll bars show only while scrolling.
    m_defaults.set(QStringLiteral("AppleShowScrollBars"), QStringLiteral("WhenScrolling"));
}

void AppLifecycle::installSignalHandlers()
{
    if (m_signalNotifier)
        return;
    // The pair has to exist before a handler is installed, since the handler writes to it. When it
    // cannot be made, the signals keep the handling they had.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return;
    m_signalNotifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, this);
    connect(m_signalNotifier, &QSocketNotifier::activated, this, [this] {
        char byte;
        // Takes one byte per activation, so a second signal activates the notifier again;
        // terminateSignalled is then emitted again, but requestQuit returns early.
        [[maybe_unused]] const auto read = ::read(g_signalPipe[1], &byte, 1);
        Q_EMIT terminateSignalled();
        requestQuit();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminateSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // An interrupt from the terminal and a hang-up end the program as a terminate request does,
    // with the final save.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

void AppLifecycle::requestQuit()
{
    if (m_quitting)
        return;
    // Set before the signal, so a slot that asks to quit again changes nothing.
    m_quitting = true;
    Q_EMIT quittingChanged();
    // The caller's own work (a menu action, a close event) finishes before shutting down starts.
    m_clock.after(0, this, [this] { waitForWork(m_clock.uptimeMs() + pendingWorkLimitMs); });
}

void AppLifecycle::quitAsked()
{
    if (m_quitting || (m_leaveCheck && !m_leaveCheck()))
        return;
    requestQuit();
}

void AppLifecycle::setRelaunch(std::function<void()> relaunch)
{
    m_relaunch = std::move(relaunch);
}

void AppLifecycle::relaunch()
{
    m_relaunch();
}

void AppLifecycle::stopWaiting()
{
    if (m_pendingWorkLeft == 0)
        return;
    // The flag ends the wait whatever the deadline. The scheduled check is cancelled because it
    // would enter the shutdown a second time.
    m_stopWaiting = true;
    m_workCheck.cancel();
    waitForWork(0);
}

void AppLifecycle::waitForWork(qint64 deadline)
{
    // Once the wait is over, left is 0 even if work remains, which clears the shown count and lets
    // the quit go on. A wait begun at uptime 10000 has the deadline 60000: with work left, a check
    // at 59900 schedules another, and one at 60000 goes on.
    const bool waits = m_pendingWork && !m_stopWaiting && m_clock.uptimeMs() < deadline;
    const int left = waits ? std::max(0, m_pendingWork()) : 0;
    const QStringList names = left > 0 && m_pendingWorkNamer ? m_pendingWorkNamer() : QStringList();
    if (left != m_pendingWorkLeft || names != m_pendingWorkNames) {
        m_pendingWorkLeft = left;
        m_pendingWorkNames = names;
        Q_EMIT pendingWorkChanged();
    }
    if (left == 0) {
        keepUnfinished();
        shutDownEngine();
        return;
    }
    m_workCheck = m_clock.after(pendingWorkCheckMs, this, [this, deadline] { waitForWork(deadline); });
}

void AppLifecycle::keepUnfinished()
{
    // Counted afresh, since waitForWork reports 0 after a timeout or a stop although work may
    // remain.
    const int left = m_pendingWork ? std::max(0, m_pendingWork()) : 0;
    if (left == 0)
        return;
    QStringList unfinished = m_pendingWorkNamer ? m_pendingWorkNamer() : QStringList();
    // With 3 pieces left and 1 name, the list gets that name and one text counting the 2 others.
    if (const qsizetype unnamed = left - unfinished.size(); unnamed > 0)
        unfinished.append(LF(QStringLiteral("%lld other changes to files"), {qint64(unnamed)}));
    m_defaults.set(kUnfinishedKey, unfinished);
}

void AppLifecycle::shutDownEngine()
{
    if (!m_engineShutdown) {
        terminate();
        return;
    }
    // Armed before the engine is asked, because the hook may complete at once and terminate then
    // has to find the limit to cancel it.
    m_limit = m_clock.after(engineShutdownLimitMs, this, [this] { terminate(); });
    m_engineShutdown([this] { terminate(); });
}

void AppLifecycle::terminate()
{
    // The engine's late completion after the limit, or the limit after the completion, is ignored.
    if (m_terminated)
        return;
    m_terminated = true;
    m_limit.cancel();
    Q_EMIT willTerminate();
    // Flushed after the signal, so that what its slots write to the defaults is included.
    m_defaults.flush();
    if (m_exit)
        m_exit();
}

#include "moc_AppLifecycle.cpp"
