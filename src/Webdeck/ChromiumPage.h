#pragma once

#include <ORVOChromium.h>

#include <QDeadlineTimer>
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
    // Tell the page of the user's presses and keys on it; they pass on unchanged.
    bool childMouseEventFilter(QQuickItem *item, QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<ChromiumPage> m_page;
    QPointer<QQuickWindow> m_window;
};

// One web page. Its view (a QML WebEngineView) is made lazily: once the engine runs, the viewport
// is in a window with a non-empty size and an address waits. It mirrors what the view reports,
// turns the view's events into delegate calls, and freezes itself 1.2 s after it stops being the
// page the user sees while it has no work: no load, no download, no sound, no open request, event
// stream or socket. Qt freezes only views that are not visible, so a frozen view is hidden until
// it thaws. Qt reports no network activity of its own, so a script the page runs before its own
// tells, through the console, when each of its frames starts and ends having connections open.
//
// The page's questions (script dialogs, the file chooser) go to the delegate, one of each at a
// time; everything else the engine would ask in dialogs of its own is refused: feature
// permissions, full screen, logins, colours. From a navigation the program asks for until the new
// page commits (its document exists, as the activity script tells), the page being left may ask
// only whether it may be left, and its renderer is to run a script of ours meanwhile: a page that
// keeps asking anything else, or runs a script that never ends, would keep the new page from its
// renderer for good. Its view goes instead, as a closed tab's does, and a new one opens the
// address the navigation leads to, without the history before it: the engine goes down with a
// renderer that ends while its page asks.
class ChromiumPage final : public QObject, public ORVOChromiumPage
{
    Q_OBJECT
    // The start of the console messages the activity script sends.
    Q_PROPERTY(QString activityToken READ activityToken CONSTANT)

public:
    static constexpr int freezeDelayMs = 1200;
    // How long the renderer of a page being left has to run a script of ours: long enough for a
    // busy machine, whose pages would otherwise lose their history.
    static constexpr int leavingAnswerMs = 5000;
    // How long the user's press or key in the page lets a download start without asking.
    static constexpr int gestureMs = 5000;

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
    // Whether a download of the address now follows the user's input in the page or a load the
    // program asked for (also one that just ended as that download); a true answer uses it up, so
    // one gesture lets one download through.
    bool takeUserGesture(const QUrl &download);
    void noteUserInput();
    static QString activityToken();

    // From the view's QML.
    Q_INVOKABLE void stateChanged();
    Q_INVOKABLE void loadingChanged(int status, int errorCode, int errorDomain, const QString &errorText,
                                    const QUrl &url);
    Q_INVOKABLE void activityChanged();
    Q_INVOKABLE QObject *popup(bool userGesture);
    Q_INVOKABLE void contextMenu(QObject *request);
    Q_INVOKABLE void findFinished(int matches);
    Q_INVOKABLE void rendererEnded();
    Q_INVOKABLE void closedByScript();
    Q_INVOKABLE void lifecycleChanged(bool frozen);
    Q_INVOKABLE void javaScriptDialog(QObject *request);
    Q_INVOKABLE void fileDialog(QObject *request);
    Q_INVOKABLE void activityReported(const QString &message);
    // The renderer ran the script sent with the serial.
    Q_INVOKABLE void rendererAnswered(quint32 serial);

private:
    // A navigation the program asked for.
    enum class Move { load, back, forward, reload };

    // Also asks the renderer of the page being left to run a script.
    void move(Move what);
    void stopAskingRenderer();
    // The new page's document exists.
    void pageCommitted();
    // Gives up the view of a page that does not answer for a new one at the navigation's address.
    void leaveHeldView();
    bool hasActiveWork() const;
    void refreshLifecycle();
    void applyFrozen(bool frozen);
    void bindView(QQuickItem *view);
    void dropView();
    void releaseGrab(bool answered);
    void answerDialog(bool accepted, const QString &text);
    void answerFileDialog(const QStringList &paths);
    // Refuses the open questions: the view they came from is going.
    void dropQuestions();
    void installActivityScript();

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
    // Frames of the page that have requests, event streams or sockets open.
    QSet<QString> m_busyFrames;

    // A navigation the program asked for, until its page commits or it ends without one; and the
    // user's last press or key in the page, for a short while.
    bool m_loadGesture = false;
    QDeadlineTimer m_inputGesture;
    // The same span, in which the page being left asks nothing but whether it may be left; the
    // address the last navigation asked for leads to; the questions refused meanwhile; and whether the renderer is to
    // answer, its time to, and the serial of the script it answers.
    bool m_leaving = false;
    QUrl m_moveTarget;
    int m_refusedWhileLeaving = 0;
    bool m_awaitingAnswer = false;
    QTimer m_leavingAnswer;
    quint32 m_answerSerial = 0;
    // A navigation the program asked for that ended without a page: the engine announces the
    // download it became only after that end.
    QUrl m_endedAsDownload;

    // The open questions, answered by the engine's request objects; a serial tells a late answer
    // to an earlier question.
    QPointer<QObject> m_dialog;
    ORVOChromiumDialogKind m_dialogKind = ORVOChromiumDialogKind::alert;
    quint32 m_dialogSerial = 0;
    QPointer<QObject> m_fileDialog;
    quint32 m_fileDialogSerial = 0;

    std::function<void(bool)> m_findCompletion;
    QString m_findText;
    // The snapshot being taken; none between snapshots.
    QSharedPointer<QQuickItemGrabResult> m_grab;
    quint32 m_menuSerial = 0;
    bool m_menuWaiting = false;
};

} // namespace Webdeck
