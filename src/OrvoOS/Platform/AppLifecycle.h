#pragma once

#include "Core/Clock/Clock.h"

#include <QObject>
#include <QStringList>

#include <functional>

class QSocketNotifier;
class UserDefaults;

// How the process ends. Every way of quitting (closing the host window, the Quit command, SIGTERM,
// SIGINT, SIGHUP, a relaunch) calls requestQuit(): it waits for work that must not be cut short
// (changes to files on the disk), then for the web engine to shut down, then emits willTerminate,
// then leaves the event loop. Both waits are bounded so that nothing stuck can keep the program
// from quitting, and the user may stop the first. What a quit went on without is kept, and told
// at the next start.
class AppLifecycle : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool quitting READ isQuitting NOTIFY quittingChanged)
    // The unfinished work a quit is waiting for; 0 when it waits for none.
    Q_PROPERTY(int pendingWork READ pendingWork NOTIFY pendingWorkChanged)
    // What that work changes, as far as it names it.
    Q_PROPERTY(QStringList pendingWorkNames READ pendingWorkNames NOTIFY pendingWorkChanged)

public:
    // The longest a quit waits for the engine before going on without it.
    static constexpr qint64 engineShutdownLimitMs = 4000;
    // The longest a quit waits for unfinished work, and how often it looks. With the engine's
    // wait it stays within the time a relaunch waits for this process to end.
    static constexpr qint64 pendingWorkLimitMs = 50000;
    static constexpr qint64 pendingWorkCheckMs = 100;

    using Completion = std::function<void()>;
    // Shuts the engine down and calls the completion when it is done (on the main thread).
    using EngineShutdown = std::function<void(Completion)>;

    // Waits run on the clock; the defaults are flushed as the last step of a quit.
    AppLifecycle(Clock &clock, UserDefaults &defaults, QObject *parent = nullptr);

    // Set once the engine has started in this process; without it a quit goes on at once.
    void setEngineShutdown(EngineShutdown shutdown);
    // What finally ends the process; leaving the event loop by default (tests replace it).
    void setExit(std::function<void()> exit);
    // What relaunch() does; starting a fresh instance by default (tests replace it).
    void setRelaunch(std::function<void()> relaunch);
    // How many pieces of work would be lost by ending now; a quit waits until none are left.
    void setPendingWork(std::function<int()> count);
    // What those pieces change ("The tags of “letter.txt”"), one text each for those that can
    // name it.
    void setPendingWorkNames(std::function<QStringList()> names);
    // Asked when the user quits (the Quit command, closing the host window): false keeps the
    // program running, and whoever said so asks the user why. A signal never asks.
    void setLeaveCheck(std::function<bool()> check);

    // Start-up housekeeping that runs on every launch.
    void didFinishLaunching();
    // Turns SIGTERM, SIGINT and SIGHUP into terminateSignalled() and requestQuit() on the main
    // thread.
    void installSignalHandlers();

    bool isQuitting() const { return m_quitting; }
    int pendingWork() const { return m_pendingWorkLeft; }
    QStringList pendingWorkNames() const { return m_pendingWorkNames; }
    // What the last quit went on without, one text per change (work it could not name counted in
    // one); empty when it finished everything. Given once: the next call gives none.
    QStringList takeUnfinishedAtLastQuit();

    // Asks the application to quit; further requests while a quit is under way change nothing.
    Q_INVOKABLE void requestQuit();
    // The user's quit: the leave check first, then requestQuit().
    Q_INVOKABLE void quitAsked();
    // A quit waiting for work goes on at once without it; nothing while it waits for none.
    Q_INVOKABLE void stopWaiting();
    // Starts a fresh instance once this one has quit; nothing happens when that cannot be arranged.
    Q_INVOKABLE void relaunch();

Q_SIGNALS:
    // The host ends the program (a logout, a kill): nobody can be asked, and the host may not wait
    // for the quit that follows. What would be lost otherwise is kept now.
    void terminateSignalled();
    // The last moment to save state; the process ends right after.
    void willTerminate();
    void quittingChanged();
    void pendingWorkChanged();

private:
    void waitForWork(qint64 deadline);
    // Keeps what the quit goes on without for the next start.
    void keepUnfinished();
    void shutDownEngine();
    void terminate();

    Clock &m_clock;
    UserDefaults &m_defaults;
    EngineShutdown m_engineShutdown;
    std::function<void()> m_exit;
    std::function<void()> m_relaunch;
    std::function<int()> m_pendingWork;
    std::function<QStringList()> m_pendingWorkNamer;
    std::function<bool()> m_leaveCheck;
    int m_pendingWorkLeft = 0;
    QStringList m_pendingWorkNames;
    bool m_stopWaiting = false;
    Scheduled m_workCheck;
    Scheduled m_limit;
    QSocketNotifier *m_signalNotifier = nullptr;
    bool m_quitting = false;
    bool m_terminated = false;
};
