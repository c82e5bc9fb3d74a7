#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>

class BrowserEngine;
class QQuickItem;
struct FileChoice;
struct PageQuestion;

// What an engine reports to its tab, on the main thread.
class BrowserEngineDelegate
{
public:
    // The address, title, progress, loading state or history flags changed.
    virtual void engineDidChange(BrowserEngine &engine) = 0;
    virtual void engineDidStartNavigation(BrowserEngine &engine) = 0;
    virtual void engineDidFinishNavigation(BrowserEngine &engine) = 0;
    // A navigation failed, or the engine cannot load at all; the message may be empty.
    virtual void engineDidFail(BrowserEngine &engine, const QString &message) = 0;
    // A navigation ended with no page of its own (stopped, aborted, become a download, or kept
    // from leaving a page by the user).
    virtual void engineDidStop(BrowserEngine &engine) = 0;
    // The page asks the user something; its answer runs at most once.
    virtual void engineAsks(BrowserEngine &engine, PageQuestion question) = 0;
    // The page's file chooser; its answer reaches the page.
    virtual void engineChoosesFiles(BrowserEngine &engine, FileChoice choice) = 0;
    // The page wants a new window: the engine of the tab that shows it, or null to refuse.
    virtual BrowserEngine *enginePopup(BrowserEngine &engine, bool userGesture) = 0;
    // The page closed itself.
    virtual void engineDidClose(BrowserEngine &engine) = 0;

protected:
    ~BrowserEngineDelegate() = default;
};

// One page of a tab. The tab owns its engine and hosts its view; the engine holds the tab weakly
// (the tab clears itself as delegate before it goes). Without a page (no engine library, or none
// could be made) every read answers a neutral value and every command does nothing, except that
// a load reports a failure with an empty message.
class BrowserEngine
{
public:
    virtual ~BrowserEngine() = default;

    // The item that shows the page; its size is the page's.
    virtual QQuickItem *view() const = 0;
    virtual BrowserEngineDelegate *delegate() const = 0;
    virtual void setDelegate(BrowserEngineDelegate *delegate) = 0;
    // Empty before the first navigation.
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    virtual double progress() const = 0;
    virtual bool isLoading() const = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual double zoom() const = 0;
    virtual void setZoom(double zoom) = 0;
    virtual void load(const QUrl &url) = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual void reload() = 0;
    virtual void stopLoading() = 0;
    // Whether the page is the one the user sees; other pages may be frozen.
    virtual void setActive(bool active) = 0;
    // Ends the page for good; the last call an engine receives.
    virtual void close() = 0;
    // An image of the page, or a null image when none can be taken.
    virtual void snapshot(std::function<void(QImage)> completion) = 0;
    virtual void find(const QString &text, bool backwards, std::function<void(bool)> completion) = 0;
};
