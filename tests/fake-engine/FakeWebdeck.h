/*
 * Stands in for the browser engine by recording what the program asks of it and answering from
 * plain fields. Program calls arrive through the overridden methods, which count them, store their
 * arguments or keep their callbacks. A test reads those records, sets the fields that the getters
 * return, and plays the engine's part by calling navigate() or a kept callback. Pages and deck are
 * linked both ways: the deck lists a page when it makes it, and the page takes itself off the list
 * when destroyed.
 */
#pragma once

// A fake engine library for tests: the same boundary as libWebdeck.so, with pages that do only
// what a test tells them. The library exports, besides ORVOCreateChromium, fakeWebdeck(), which
// answers the state shared with the test. Everything here is inline, so the library and the test
// agree on it.

#include <ORVOChromium.h>

#include <QImage>
#include <QList>
#include <QQuickItem>
#include <QStringList>

#include <functional>

struct FakeWebdeck;

class FakePage final : public ORVOChromiumPage
{
public:
    FakePage(FakeWebdeck &deck, const QString &session) : deck(deck), session(session) {}
    // Defined below FakeWebdeck, because the body needs the complete type and only a forward
    // declaration exists here.
    ~FakePage() override;

    // Only records the request: url, title and progress stay as they were until the test calls
    // navigate().
    void loadURL(const QUrl &url) override { loads.append(url); }
    void goBack() override { ++backs; }
    void goForward() override { ++forwards; }
    void reload() override { ++reloads; }
    void stopLoading() override { ++stops; }
    void setActive(bool value) override { active = value; }
    // Sets a flag and nothing more, so a closed page stays in the deck's list until it is
    // destroyed.
    void close() override { closed = true; }
    // The completion is kept uncalled, so the test decides when, and with which image, the
    // snapshot arrives.
    void snapshot(std::function<void(QImage)> completion) override { snapshots.append(std::move(completion)); }
    void findText(const QString &text, bool backwards, std::function<void(bool)> completion) override
    {
        finds.append({text, backwards, std::move(completion)});
    }
    ORVOChromiumPageDelegate *delegate() const override { return pageDelegate; }
    void setDelegate(ORVOChromiumPageDelegate *d) override { pageDelegate = d; }
    // The item is a member of the page, so the pointer is valid only as long as the page. The cast
    // is needed because a const method has to hand out a mutable item.
    QQuickItem *view() const override { return const_cast<QQuickItem *>(&item); }
    QUrl URL() const override { return url; }
    QString title() const override { return pageTitle; }
    double progress() const override { return pageProgress; }
    bool isLoading() const override { return loading; }
    bool canGoBack() const override { return back; }
    bool canGoForward() const override { return forward; }
    double zoom() const override { return zoomFactor; }
    void setZoom(double value) override { zoomFactor = value; }

    // What a finished navigation to the address reports: start, the new state, finish.
    void navigate(const QUrl &to, const QString &newTitle)
    {
        if (pageDelegate)
            pageDelegate->chromiumNavigationStarted();
        // The fields change before chromiumPageChanged(), so a delegate that reads the page from
        // that call sees the new address and title, loading false and progress 1. The back and
        // forward flags are not touched; a test sets them itself.
        url = to;
        pageTitle = newTitle;
        loading = false;
        pageProgress = 1;
        // Looked up again because the delegate may have been replaced or cleared during
        // chromiumNavigationStarted().
        if (pageDelegate) {
            pageDelegate->chromiumPageChanged();
            pageDelegate->chromiumNavigationFinished();
        }
    }

    struct Find
    {
        QString text;
        bool backwards;
        std::function<void(bool)> completion;
    };

    FakeWebdeck &deck;
    QString session;
    ORVOChromiumPageDelegate *pageDelegate = nullptr;
    QQuickItem item;
    QList<QUrl> loads;
    int backs = 0;
    int forwards = 0;
    int reloads = 0;
    int stops = 0;
    bool active = true;
    bool closed = false;
    QList<std::function<void(QImage)>> snapshots;
    QList<Find> finds;
    QUrl url;
    QString pageTitle;
    double pageProgress = 0;
    bool loading = false;
    bool back = false;
    bool forward = false;
    double zoomFactor = 1;
};

struct FakeWebdeck final : public ORVOChromiumRuntime
{
    bool startWithProfileRoot(const QString &root, const QString &languages) override
    {
        // Counted before answering, so a start refused through startAnswer = false still shows up
        // here.
        ++starts;
        startedRoot = root;
        startedLanguages = languages;
        return startAnswer;
    }
    ORVOChromiumPage *makePageForPrivateSession(const QString &session) override
    {
        auto *page = new FakePage(*this, session);
        // The list does not own the page; nothing in the deck deletes it.
        pages.append(page);
        return page;
    }
    void endPrivateSession(const QString &session) override { endedSessions.append(session); }
    void clearWebsiteData(std::function<void(bool)> completion) override
    {
        ++clears;
        // Runs before this method returns, so the caller must be ready for its callback during the
        // call.
        completion(clearAnswer);
    }
    void shutdown(std::function<void()> completion) override
    {
        ++shutdowns;
        // With holdShutdown set, the completion waits in heldShutdown until the test calls it,
        // which keeps the program in the middle of shutting down. Otherwise it runs at once.
        if (holdShutdown)
            heldShutdown = std::move(completion);
        else
            completion();
    }
    ORVOChromiumDownloadDelegate *downloadDelegate() const override { return downloads; }
    void setDownloadDelegate(ORVOChromiumDownloadDelegate *delegate) override { downloads = delegate; }
    void resumeDownload(quint32 id) override { resumedDownloads.append(id); }
    void cancelDownload(quint32 id) override { cancelledDownloads.append(id); }

    // The live pages, oldest first.
    QList<FakePage *> pages;
    QString frameworks;
    bool startAnswer = true;
    int starts = 0;
    QString startedRoot;
    QString startedLanguages;
    QStringList endedSessions;
    int clears = 0;
    bool clearAnswer = true;
    int shutdowns = 0;
    bool holdShutdown = false;
    std::function<void()> heldShutdown;
    ORVOChromiumDownloadDelegate *downloads = nullptr;
    QList<quint32> resumedDownloads;
    QList<quint32> cancelledDownloads;
};

// Reaches into the deck, so the deck must outlive its pages.
inline FakePage::~FakePage()
{
    deck.pages.removeOne(this);
}

using FakeWebdeckFunction = FakeWebdeck *(*)();
