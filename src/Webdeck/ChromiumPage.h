#pragma once

#include <ORVOChromium.h>

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QSharedPointer>
#include <QQuickWindow>
#include <QTimer>

class QQuickItemGrabResult;

namespace Webdeck {

class ChromiumPage;
class ChromiumRuntime;

// The item a page is shown in. Its view is made inside it once it is in a window with a size.
class ChromiumViewport final : public QQuickItem
{
    Q_OBJECT

public:
    explicit ChromiumViewport(ChromiumPage *page);

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QPointer<ChromiumPage> m_page;
    QPointer<QQuickWindow> m_window;
};

// One web page. Its view (a QML WebEngineView) is made lazily: once the engine runs, the viewport
// is in a window with a non-empty size and an address waits. It mirrors what the view reports,
// turns the view's events into delegate calls, and freezes itself 1.2 s after it stops being the
// page the user sees while it has no work: no load, no download, no sound. Qt freezes only views
// that are not visible, so a frozen view is hidden until it thaws. Qt reports no network or media
// activity of its own, so loading, downloads and sound are the activity it goes by.
class ChromiumPage final : public QObject, public ORVOChromiumPage
{
    Q_OBJECT

public:
    static constexpr int freezeDelayMs = 1200;

    ChromiumPage(ChromiumRuntime *runtime, const QString &session);
    ~ChromiumPage() override;

    QString session() const { return m_session; }
    QQuickItem *webView() const { return m_view; }
    bool isClosing() const { return m_closing; }
    bool isFrozen() const { return m_frozen; }

    // ORVOChromiumPage
    void loadURL(const QUrl &url) override;
    void goBack() override;
    void goForward() override;
    void reload() override;
    void stopLoading() override;
    void setActive(bool active) override;
    void close() override;
    void snapshot(std::function<void(QImage)> completion) override;
    void findText(const QString &text, bool backwards, std::function<void(bool)> completion) override;
    ORVOChromiumPageDelegate *delegate() const override { return m_delegate; }
    void setDelegate(ORVOChromiumPageDelegate *delegate) override { m_delegate = delegate; }
    QQuickItem *view() const override;
    QUrl URL() const override { return m_url; }
    QString title() const override { return m_title; }
    double progress() const override { return m_progress; }
    bool isLoading() const override { return m_loading; }
    bool canGoBack() const override { return m_canGoBack; }
    bool canGoForward() const override { return m_canGoForward; }
    double zoom() const override { return m_zoom; }
    void setZoom(double zoom) override;

    // For the runtime.
    void createIfReady();
    void viewportChanged();
    // The viewport left its window (a background tab's place is taken by another): Qt tells a
    // view it is hidden only while it lies in a window, so the view waits, hidden, in the
    // window it left until the viewport is shown again.
    void viewportLeft(QQuickWindow *window);
    void viewportEntered();
    // Makes the view now, in this page's profile, for a pop-up that the opener hands over.
    QQuickItem *makeViewForPopup();
    // Reopens the page in the runtime's new normal profile at its address, also while its first
    // address is still opening.
    void reloadWithNewProfile();
    void downloadStarted(quint32 id);
    void downloadEnded(quint32 id);

    // From the view's QML.
    Q_INVOKABLE void stateChanged();
    Q_INVOKABLE void loadingChanged(int status, int errorCode, int errorDomain, const QString &errorText);
    Q_INVOKABLE void activityChanged();
    Q_INVOKABLE QObject *popup(bool userGesture);
    Q_INVOKABLE void contextMenu(QObject *request);
    Q_INVOKABLE void findFinished(int matches);
    Q_INVOKABLE void rendererEnded();
    Q_INVOKABLE void closedByScript();
    Q_INVOKABLE void lifecycleChanged(bool frozen);

private:
    bool hasActiveWork() const;
    void refreshLifecycle();
    void applyFrozen(bool frozen);
    void bindView(QQuickItem *view);
    void dropView();
    void releaseGrab(bool answered);

    QPointer<ChromiumRuntime> m_runtime;
    QString m_session;
    ChromiumViewport *m_viewport;
    QPointer<QQuickItem> m_view;
    ORVOChromiumPageDelegate *m_delegate = nullptr;
    QUrl m_pendingURL;
    // The address last asked for, kept while the view has not reported one yet.
    QUrl m_requestedURL;
    QUrl m_url;
    QString m_title;
    double m_progress = 0;
    bool m_loading = false;
    bool m_canGoBack = false;
    bool m_canGoForward = false;
    double m_zoom = 1.0;
    bool m_closing = false;
    bool m_loadFailed = false;
    bool m_createPosted = false;

    bool m_requestedActive = true;
    // Whether the view is frozen, and whether it was asked to be.
    bool m_frozen = false;
    bool m_frozenWanted = false;
    QTimer m_freezeTimer;
    QSet<quint32> m_downloads;

    std::function<void(bool)> m_findCompletion;
    QString m_findText;
    // The snapshot being taken; none between snapshots.
    QSharedPointer<QQuickItemGrabResult> m_grab;
    quint32 m_menuSerial = 0;
    bool m_menuWaiting = false;
};

} // namespace Webdeck
