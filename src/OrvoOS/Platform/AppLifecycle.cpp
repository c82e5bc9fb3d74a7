#include "Platform/AppLifecycle.h"

#include "Platform/UserDefaults.h"
#include "Platform/Relaunch/Relaunch.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

static_assert(AppLifecycle::pendingWorkLimitMs + AppLifecycle::engineShutdownLimitMs < Relaunch::maxWaitPolls * 100,
    "a relaunch must not start the next instance while this one still finishes its work");

namespace {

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
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return;
    m_signalNotifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, this);
    connect(m_signalNotifier, &QSocketNotifier::activated, this, [this] {
        char byte;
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

void AppLifecycle::waitForWork(qint64 deadline)
{
    const int left = m_pendingWork && m_clock.uptimeMs() < deadline ? std::max(0, m_pendingWork()) : 0;
    if (left != m_pendingWorkLeft) {
        m_pendingWorkLeft = left;
        Q_EMIT pendingWorkChanged();
    }
    if (left == 0) {
        shutDownEngine();
        return;
    }
    m_clock.after(pendingWorkCheckMs, this, [this, deadline] { waitForWork(deadline); });
}

void AppLifecycle::shutDownEngine()
{
    if (!m_engineShutdown) {
        terminate();
        return;
    }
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
    m_defaults.flush();
    if (m_exit)
        m_exit();
}

#include "moc_AppLifecycle.cpp"
