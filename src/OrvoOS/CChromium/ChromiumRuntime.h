#pragma once

#include "CChromium/ExplorerRuntime.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>

class ORVOChromiumDownloadDelegate;
class ORVOChromiumRuntime;

// The program's hold on the web engine for the life of the process: which installation was
// loaded, its runtime object (the bridge), the one start and the shutdown at quit.
//
// Made in main() before the application object exists, since the engine must prepare itself
// before that; the engine itself starts later, at the first page load. Main thread only.
class ChromiumRuntime
{
public:
    struct Options
    {
        // The user-writable engines folder (ExplorerRuntime::directory()).
        QString enginesDir;
        // The bundle's own Frameworks folder, trusted as it ships with the program.
        QString bundleFrameworks;
        // The Ed25519 key that installed engines' manifests must be signed with.
        QByteArray publicKey;
    };

    // Removes the engine's own switches ("--webEngineArgs" and everything after it) from the
    // command line, so that nothing typed there reaches the engine. Before the application object.
    static void stripEngineArguments(int &argc, char **argv);
    // A private session's id as the engine knows it: upper-case, hyphenated, without braces.
    static QString sessionText(const QUuid &session);

    // Walks the installations best first and keeps the first one that verifies (installed ones
    // only) and loads; with none, the browser still works and every page load fails.
    explicit ChromiumRuntime(const Options &options);
    ChromiumRuntime(const ChromiumRuntime &) = delete;
    ChromiumRuntime &operator=(const ChromiumRuntime &) = delete;

    // Null when no installation loaded, and after release(). The library stays loaded for the
    // process.
    ORVOChromiumRuntime *bridge() const { return m_bridge; }
    // The installation whose library was loaded.
    const std::optional<ExplorerRuntime> &running() const { return m_running; }

    // Where the engine keeps its profiles, and the accepted languages read when it starts.
    void setStartParameters(const QString &profileRoot, std::function<QStringList()> languages);
    // Starts the engine once per process and answers whether it runs; later calls answer the
    // first result. An installed engine that fails to start is passed over from the next launch.
    bool start();
    bool started() const { return m_started; }
    // Ends the engine at quit; completes at once when it never started.
    void shutdown(std::function<void()> completion);
    // Deletes the runtime object once the engine has ended (or never started) and no page of
    // the program is left, while the application object still exists: the engine's objects
    // cannot outlive it.
    void release();
    // Ends a private session's in-memory profile; nothing without an engine.
    void endPrivateSession(const QUuid &session);
    // Starts the engine when needed and rotates the normal profile; false when the engine does
    // not run or the old data could not be removed.
    void clearWebsiteData(std::function<void(bool cleared)> completion);
    // Held weakly by the engine; the caller keeps it alive.
    void setDownloadDelegate(ORVOChromiumDownloadDelegate *delegate);

private:
    ORVOChromiumRuntime *m_bridge = nullptr;
    std::optional<ExplorerRuntime> m_running;
    QString m_profileRoot;
    std::function<QStringList()> m_languages;
    bool m_attemptedStart = false;
    bool m_started = false;
    bool m_ended = false;
};
