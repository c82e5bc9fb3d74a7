#pragma once

#include "CChromium/ChromiumBridge.h"
#include "CChromium/ExplorerRuntime.h"
#include "Core/Localization/Localization.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class ORVOChromiumDownloadDelegate;
class ORVOChromiumRuntime;
class QTemporaryDir;

// The program's hold on the web engine for the life of the process: which installation runs, the
// pages the browser gets, the one start and the shutdown at quit.
//
// Made in main() before the application object exists: it picks the installation then, and
// prepares the process for Qt WebEngine. The engine library, and Qt WebEngine with it, is opened
// only when the engine starts at the first page load, so a desktop that shows no page carries none
// of it; an installed engine is loaded from a verified private copy (EngineCopy). Until the first
// page of an installed engine finishes, a mark beside it says it is starting: left over at the next
// launch, the start ended the program. An engine whose starts ended the program several launches
// in a row is passed over from then on. Main thread only.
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

    static inline const QString notInstalled = textKey(QStringLiteral("No web engine is installed."));
    static inline const QString cannotStart = textKey(QStringLiteral("The web engine couldn’t start."));
    static constexpr int startsCutShortBeforePassedOver = 3;

    // Removes the engine's own switches ("--webEngineArgs" and everything after it) from the
    // command line, so that nothing typed there reaches the engine. Before the application object.
    static void stripEngineArguments(int &argc, char **argv);
    // A private session's id as the engine knows it: upper-case, hyphenated, without braces.
    static QString sessionText(const QUuid &session);

    // Walks the installations best first and picks the first that verifies (installed ones only);
    // with none, the browser still works and every page load fails. Made before the application
    // object exists, it also prepares the process for the engine.
    explicit ChromiumRuntime(const Options &options);
    ChromiumRuntime(const ChromiumRuntime &) = delete;
    ChromiumRuntime &operator=(const ChromiumRuntime &) = delete;
    ~ChromiumRuntime();

    // Where the browser gets its pages; null when no installation is there.
    ChromiumBridge *bridge() const { return m_bridge.get(); }
    // The library's own runtime object once the start opened it; null before, and after release().
    // The library stays loaded for the process.
    ORVOChromiumRuntime *engine() const { return m_engine; }
    // The installation picked; after a start, the one whose library was opened.
    const std::optional<ExplorerRuntime> &running() const { return m_running; }
    // Why pages do not load, the text a failed load shows: without an installation from the
    // first, else once a start failed; empty otherwise.
    QString problem() const;

    // Where the engine keeps its profiles, and the accepted languages read when it starts.
    void setStartParameters(const QString &profileRoot, std::function<QStringList()> languages);
    // Opens the engine library once: an installation that does not load passes to the next, and
    // the browser's pages get their engine pages. True when a library is open. The start does
    // this itself; opening starts nothing.
    bool load();
    // Opens the library and starts the engine once per process; answers whether it runs; later
    // calls answer the first result. An installed engine that fails to start is passed over from
    // the next launch.
    bool start();
    bool started() const { return m_started; }
    // Ends the engine at quit; completes at once when it never started.
    void shutdown(std::function<void()> completion);
    // Deletes the library's runtime object once the engine has ended (or never started) and no
    // page of the program is left, while the application object still exists: the engine's
    // objects cannot outlive it.
    void release();
    // Ends a private session's in-memory profile; nothing before the engine was opened.
    void endPrivateSession(const QUuid &session);
    // Starts the engine when needed and rotates the normal profile; false when the engine does
    // not run or the old data could not be removed.
    void clearWebsiteData(std::function<void(bool cleared)> completion);
    // Held weakly by the engine; the caller keeps it alive.
    void setDownloadDelegate(ORVOChromiumDownloadDelegate *delegate);

private:
    // What Qt WebEngine needs of the application object, before it exists.
    static void prepareApplication();
    ORVOChromiumRuntime *open(const ExplorerRuntime &candidate);
    void endStarting();

    QByteArray m_publicKey;
    // Verified installations not tried yet, best first.
    QList<ExplorerRuntime> m_candidates;
    std::optional<ExplorerRuntime> m_running;
    std::unique_ptr<ChromiumBridge> m_bridge;
    ORVOChromiumRuntime *m_engine = nullptr;
    // The private copy the installed engine was loaded from.
    std::unique_ptr<QTemporaryDir> m_copy;
    ORVOChromiumDownloadDelegate *m_downloads = nullptr;
    QString m_profileRoot;
    std::function<QStringList()> m_languages;
    bool m_attemptedStart = false;
    bool m_started = false;
    bool m_ended = false;
    bool m_starting = false;
};
