#include "Platform/AppLifecycle.h"

#include "Platform/UserDefaults.h"
#include "Platform/Relaunch/Relaunch.h"

#include <QCoreApplication>
#include <QQmlEngine>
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

AppLifecycle::AppLifecycle(QObject *parent)
    : QObject(parent)
    , m_exit([] { QCoreApplication::exit(0); })
{
}

AppLifecycle &AppLifecycle::shared()
{
    static AppLifecycle *instance = new AppLifecycle;
    return *instance;
}

AppLifecycle *AppLifecycle::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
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

void AppLifecycle::didFinishLaunching()
{
    // Scroll bars show only while scrolling.
    UserDefaults::standard().set(QStringLiteral("AppleShowScrollBars"), QStringLiteral("WhenScrolling"));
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
    Clock::shared().after(0, this, [this] { waitForWork(Clock::shared().uptimeMs() + pendingWorkLimitMs); });
}

void AppLifecycle::relaunch()
{
    Relaunch::now();
}

void AppLifecycle::waitForWork(qint64 deadline)
{
    const int left = m_pendingWork && Clock::shared().uptimeMs() < deadline ? std::max(0, m_pendingWork()) : 0;
    if (left != m_pendingWorkLeft) {
        m_pendingWorkLeft = left;
        Q_EMIT pendingWorkChanged();
    }
    if (left == 0) {
        shutDownEngine();
        return;
    }
    Clock::shared().after(pendingWorkCheckMs, this, [this, deadline] { waitForWork(deadline); });
}

void AppLifecycle::shutDownEngine()
{
    if (!m_engineShutdown) {
        terminate();
        return;
    }
    m_limit = Clock::shared().after(engineShutdownLimitMs, this, [this] { terminate(); });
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
    UserDefaults::standard().flush();
    if (m_exit)
        m_exit();
}
