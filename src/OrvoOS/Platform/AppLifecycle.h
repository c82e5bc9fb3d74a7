#pragma once

#include "Core/Clock/Clock.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQmlEngine;
class QJSEngine;
class QSocketNotifier;

// How the process ends. Every way of quitting (closing the host window, the Quit command, SIGTERM,
// SIGINT, SIGHUP, a relaunch) calls requestQuit(): it waits for the web engine to shut down, then emits
// willTerminate, then leaves the event loop. The wait is bounded so that a stuck engine can never
// keep the program from quitting.
class AppLifecycle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool quitting READ isQuitting NOTIFY quittingChanged)

public:
    // The longest a quit waits for the engine before going on without it.
    static constexpr qint64 engineShutdownLimitMs = 4000;

    using Completion = std::function<void()>;
    // Shuts the engine down and calls the completion when it is done (on the main thread).
    using EngineShutdown = std::function<void(Completion)>;

    // Tests make their own; the program uses shared().
    explicit AppLifecycle(QObject *parent = nullptr);

    static AppLifecycle &shared();
    static AppLifecycle *create(QQmlEngine *, QJSEngine *);

    // Set once the engine has started in this process; without it a quit goes on at once.
    void setEngineShutdown(EngineShutdown shutdown);
    // What finally ends the process; leaving the event loop by default (tests replace it).
    void setExit(std::function<void()> exit);

    // Start-up housekeeping that runs on every launch.
    void didFinishLaunching();
    // Turns SIGTERM, SIGINT and SIGHUP into requestQuit() on the main thread.
    void installSignalHandlers();

    bool isQuitting() const { return m_quitting; }

    // Asks the application to quit; further requests while a quit is under way change nothing.
    Q_INVOKABLE void requestQuit();
    // Starts a fresh instance once this one has quit; nothing happens when that cannot be arranged.
    Q_INVOKABLE void relaunch();

Q_SIGNALS:
    // The last moment to save state; the process ends right after.
    void willTerminate();
    void quittingChanged();

private:
    void shutDownEngine();
    void terminate();

    EngineShutdown m_engineShutdown;
    std::function<void()> m_exit;
    Scheduled m_limit;
    QSocketNotifier *m_signalNotifier = nullptr;
    bool m_quitting = false;
    bool m_terminated = false;
};
