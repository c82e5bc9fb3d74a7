#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class BridgedPage;
class ORVOChromiumPage;
class ORVOChromiumRuntime;

// Where the browser gets its pages, from the first tab on, though the engine library is opened
// only when the engine first starts: until the engine's runtime is attached, every page is a
// stand-in without an engine page; attaching gives each one still open its engine page, and later
// pages get theirs at once. Main thread only.
class ChromiumBridge
{
public:
    explicit ChromiumBridge(std::function<void()> pageFinished);
    ChromiumBridge(const ChromiumBridge &) = delete;
    ChromiumBridge &operator=(const ChromiumBridge &) = delete;

    // A new page of the normal profile (empty session) or of a private session, owned by the
    // caller, as the engine's runtime makes them.
    ORVOChromiumPage *makePageForPrivateSession(const QString &session);
    // The engine's runtime, not owned; every page open so far gets its engine page now.
    void attach(ORVOChromiumRuntime *engine);
    // The program's page that shows the engine's page, null for one it does not hold: the engine
    // names its own pages in its reports.
    ORVOChromiumPage *pageShowing(const ORVOChromiumPage *enginePage) const;

private:
    std::function<void()> m_pageFinished;
    ORVOChromiumRuntime *m_engine = nullptr;
    // The pages open; shared with them, since they may outlive the bridge.
    std::shared_ptr<QList<BridgedPage *>> m_pages = std::make_shared<QList<BridgedPage *>>();
};
