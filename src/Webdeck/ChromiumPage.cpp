#include "ChromiumPage.h"

#include "ChromiumRuntime.h"
#include "PageMenu.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QUuid>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>

#include <cmath>

namespace Webdeck {

namespace {

// Refused questions of a page being left before it is given up.
constexpr int kRefusalsBeforeGivingUp = 3;

} // namespace

ChromiumViewport::ChromiumViewport(ChromiumPage *page) : m_page(page)
{
    setClip(true);
    setFiltersChildMouseEvents(true);
}

void ChromiumViewport::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change != ItemSceneChange || !m_page)
        return;
    if (data.window) {
        if (m_window)
            m_window->removeEventFilter(this);
        data.window->installEventFilter(this);
        m_window = data.window;
        m_page->viewportEntered();
        m_page->viewportChanged();
    } else if (m_window) {
        // Not while the item tree is still being taken out of the window.
        QMetaObject::invokeMethod(m_page, [page = m_page, window = m_window] {
            if (page && window)
                page->viewportLeft(window);
        }, Qt::QueuedConnection);
    }
}

bool ChromiumViewport::childMouseEventFilter(QQuickItem *item, QEvent *event)
{
    if (m_page && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin))
        m_page->noteUserInput();
    return QQuickItem::childMouseEventFilter(item, event);
}

// Keys go to the item with the focus and pass no filter of its parents, so they are seen at the
// window: a key counts when the focus lies in this page.
bool ChromiumViewport::eventFilter(QObject *watched, QEvent *event)
{
    if (m_page && event->type() == QEvent::KeyPress && watched == m_window && isVisible()) {
        for (QQuickItem *item = m_window->activeFocusItem(); item; item = item->parentItem()) {
            if (item == this) {
                m_page->noteUserInput();
                break;
            }
        }
    }
    return QQuickItem::eventFilter(watched, event);
}

void ChromiumViewport::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (!m_page)
        return;
    if (QQuickItem *view = m_page->webView(); view && view->parentItem() == this)
        view->setSize(newGeometry.size());
    if (window())
        m_page->viewportChanged();
}

ChromiumPage::ChromiumPage(ChromiumRuntime *runtime, const QString &session)
    : m_runtime(runtime)
    , m_session(session)
    , m_viewport(new ChromiumViewport(this))
{
    m_freezeTimer.setSingleShot(true);
    m_freezeTimer.setInterval(freezeDelayMs);
    connect(&m_freezeTimer, &QTimer::timeout, this, [this] {
        if (!m_requestedActive && !hasActiveWork())
            applyFrozen(true);
    });
    m_leavingAnswer.setSingleShot(true);
    m_leavingAnswer.setInterval(leavingAnswerMs);
    connect(&m_leavingAnswer, &QTimer::timeout, this, &ChromiumPage::leaveHeldView);
}

ChromiumPage::~ChromiumPage()
{
    m_delegate = nullptr;
    m_closing = true;
    dropView();
    if (m_runtime)
        m_runtime->forgetPage(this);
    // Later, in case the page goes while its item is still being handled.
    m_viewport->setParentItem(nullptr);
    m_viewport->deleteLater();
}

QQuickItem *ChromiumPage::view() const
{
    return m_viewport;
}

void ChromiumPage::loadURL(const QUrl &url)
{
    m_requestedURL = url;
    if (!m_view || m_closing) {
        m_loadGesture = true;
        m_leaving = true;
        m_pendingURL = url;
        createIfReady();
        return;
    }
    move(Move::load);
}

void ChromiumPage::move(Move what)
{
    m_loadGesture = true;
    m_leaving = true;
    m_refusedWhileLeaving = 0;
    m_endedAsDownload = QUrl();
    // The page being left shows meanwhile that its renderer still runs scripts; a page without a
    // renderer has nothing to answer with, and the navigation starts one.
    m_moveTarget = m_requestedURL;
    if (what != Move::load) {
        // Read before the engine takes the move as its history's current entry.
        const auto *history = qobject_cast<const QWebEngineHistory *>(m_view->property("history").value<QObject *>());
        if (what == Move::reload || !history)
            m_moveTarget = m_url;
        else
            m_moveTarget = (what == Move::back ? history->backItem() : history->forwardItem()).url();
    }
    if (!m_awaitingAnswer && m_view->property("renderProcessPid").toLongLong() > 0) {
        m_awaitingAnswer = true;
        QMetaObject::invokeMethod(m_view, "askRenderer", Q_ARG(QVariant, ++m_answerSerial));
        m_leavingAnswer.start();
    }
    switch (what) {
    case Move::load:
        m_view->setProperty("url", m_requestedURL);
        break;
    case Move::back:
        QMetaObject::invokeMethod(m_view, "goBack");
        break;
    case Move::forward:
        QMetaObject::invokeMethod(m_view, "goForward");
        break;
    case Move::reload:
        QMetaObject::invokeMethod(m_view, "reload");
        break;
    }
}

void ChromiumPage::stopAskingRenderer()
{
    m_awaitingAnswer = false;
    m_leavingAnswer.stop();
    ++m_answerSerial;
}

void ChromiumPage::rendererAnswered(quint32 serial)
{
    if (serial == m_answerSerial)
        stopAskingRenderer();
}

void ChromiumPage::pageCommitted()
{
    m_loadGesture = false;
    m_leaving = false;
    m_refusedWhileLeaving = 0;
    m_endedAsDownload = QUrl();
    stopAskingRenderer();
}

void ChromiumPage::leaveHeldView()
{
    if (!m_awaitingAnswer || !m_view)
        return;
    stopAskingRenderer();
    // The new view is made on a later turn, as one for a new profile is.
    dropView();
    m_pendingURL = m_moveTarget.isEmpty() ? m_url : m_moveTarget;
    m_createPosted = true;
    QMetaObject::invokeMethod(this, &ChromiumPage::createIfReady, Qt::QueuedConnection);
}

void ChromiumPage::createIfReady()
{
    m_createPosted = false;
    if (m_pendingURL.isEmpty() || !m_runtime || !m_runtime->isReady() || m_closing || m_view)
        return;
    if (!m_viewport->window() || m_viewport->width() <= 0 || m_viewport->height() <= 0)
        return;
    QQuickItem *view = m_runtime->makeView(this, m_viewport);
    const QUrl url = std::exchange(m_pendingURL, QUrl());
    if (!view) {
        if (m_delegate)
            m_delegate->chromiumNavigationFailed(QString());
        return;
    }
    bindView(view);
    view->setProperty("url", url);
}

void ChromiumPage::viewportChanged()
{
    if (m_view || m_pendingURL.isEmpty() || m_createPosted)
        return;
    // Not inside the layout pass that reported the change.
    m_createPosted = true;
    QMetaObject::invokeMethod(this, &ChromiumPage::createIfReady, Qt::QueuedConnection);
}

void ChromiumPage::viewportLeft(QQuickWindow *window)
{
    if (!m_view || !m_runtime || m_view->parentItem() != m_viewport || m_viewport->window())
        return;
    if (QQuickItem *parking = m_runtime->parkingFor(window))
        m_view->setParentItem(parking);
}

void ChromiumPage::viewportEntered()
{
    if (m_view && m_view->parentItem() != m_viewport) {
        m_view->setParentItem(m_viewport);
        m_view->setSize(m_viewport->size());
    }
}

QQuickItem *ChromiumPage::makeViewForPopup()
{
    if (m_view || m_closing || !m_runtime)
        return nullptr;
    QQuickItem *view = m_runtime->makeView(this, m_viewport);
    if (view)
        bindView(view);
    return view;
}

void ChromiumPage::bindView(QQuickItem *view)
{
    m_view = view;
    m_view->setPosition(QPointF(0, 0));
    m_view->setSize(m_viewport->size());
    m_frozen = false;
    m_frozenWanted = false;
    m_view->setProperty("zoomFactor", m_zoom);
    installActivityScript();
    refreshLifecycle();
}

QString ChromiumPage::activityToken()
{
    static const QString token = QUuid::createUuid().toString(QUuid::Id128);
    return token;
}

void ChromiumPage::installActivityScript()
{
    static const QString source = [] {
        QFile file(QStringLiteral(":/Webdeck/PageActivity.js"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    QObject *scripts = m_view->property("userScripts").value<QObject *>();
    if (!scripts || source.isEmpty())
        return;
    QWebEngineScript script;
    script.setName(QStringLiteral("activity"));
    script.setSourceCode(QString(source).replace(QLatin1String("ACTIVITY_TOKEN"), activityToken()));
    // Before the page's own scripts, in their world, so that what they open is seen.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    QMetaObject::invokeMethod(scripts, "insert", Q_ARG(QWebEngineScript, script));
}

void ChromiumPage::dropView()
{
    m_freezeTimer.stop();
    stopAskingRenderer();
    m_findCompletion = nullptr;
    m_menuWaiting = false;
    m_frozen = false;
    m_frozenWanted = false;
    m_busyFrames.clear();
    dropQuestions();
    releaseGrab(false);
    if (!m_view)
        return;
    QQuickItem *view = m_view;
    m_view = nullptr;
    view->setVisible(false);
    view->setParentItem(nullptr);
    view->deleteLater();
}

void ChromiumPage::goBack()
{
    if (m_view && m_canGoBack)
        move(Move::back);
}

void ChromiumPage::goForward()
{
    if (m_view && m_canGoForward)
        move(Move::forward);
}

void ChromiumPage::reload()
{
    if (m_view)
        move(Move::reload);
}

void ChromiumPage::stopLoading()
{
    m_pendingURL = QUrl();
    m_loadGesture = false;
    m_leaving = false;
    m_endedAsDownload = QUrl();
    stopAskingRenderer();
    if (m_view)
        QMetaObject::invokeMethod(m_view, "stop");
}

void ChromiumPage::setActive(bool active)
{
    if (active == m_requestedActive)
        return;
    m_requestedActive = active;
    refreshLifecycle();
}

void ChromiumPage::close()
{
    m_closing = true;
    m_pendingURL = QUrl();
    dropView();
}

void ChromiumPage::snapshot(std::function<void(QImage)> completion)
{
    if (!m_view || m_closing || !m_viewport->window() || m_grab || m_frozenWanted) {
        completion(QImage());
        return;
    }
    m_grab = m_view->grabToImage();
    if (!m_grab) {
        completion(QImage());
        return;
    }
    // The result holds a full-size picture, so it is kept here rather than in its own connection,
    // which would keep it for the page's life. The completion is dropped when the page goes first.
    QQuickItemGrabResult *result = m_grab.data();
    connect(result, &QQuickItemGrabResult::ready, this, [this, result, completion] {
        const QImage image = result->image();
        if (m_grab.data() == result)
            releaseGrab(true);
        completion(image);
    });
}

// The render thread answers a grab by posting to its result, so a result still waiting for that
// answer must outlive the page; freeing it earlier lets the render thread post to freed memory.
void ChromiumPage::releaseGrab(bool answered)
{
    if (!m_grab)
        return;
    const QSharedPointer<QQuickItemGrabResult> held = std::exchange(m_grab, {});
    // On a later turn: the result may still be delivering its signal. The queued call and the
    // connection each hold a reference, so a grab that never answers goes with the application.
    const auto release = [held] { QMetaObject::invokeMethod(qApp, [held] {}, Qt::QueuedConnection); };
    if (answered)
        release();
    else
        connect(held.data(), &QQuickItemGrabResult::ready, qApp, release, Qt::SingleShotConnection);
}

void ChromiumPage::findText(const QString &text, bool backwards, std::function<void(bool)> completion)
{
    if (!m_view || m_closing) {
        completion(false);
        return;
    }
    // A search still running is overtaken: its completion is dropped. Qt answers the overtaken
    // search with no matches at once, inside the call, so the new completion waits until after it
    // for its own answer.
    m_findCompletion = nullptr;
    m_findText = text;
    QMetaObject::invokeMethod(m_view, "find", Q_ARG(QVariant, text), Q_ARG(QVariant, backwards));
    m_findCompletion = std::move(completion);
}

void ChromiumPage::setZoom(double zoom)
{
    if (!std::isfinite(zoom) || zoom <= 0)
        return;
    m_zoom = zoom;
    if (m_view)
        m_view->setProperty("zoomFactor", m_zoom);
}

void ChromiumPage::stateChanged()
{
    if (!m_view)
        return;
    m_url = m_view->property("url").toUrl();
    m_title = m_view->property("title").toString();
    const double progress = m_view->property("loadProgress").toDouble() / 100.0;
    m_progress = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    m_loading = m_view->property("loading").toBool();
    m_canGoBack = m_view->property("canGoBack").toBool();
    m_canGoForward = m_view->property("canGoForward").toBool();
    if (m_delegate)
        m_delegate->chromiumPageChanged();
}

void ChromiumPage::loadingChanged(int status, int errorCode, int errorDomain, const QString &errorText,
                                  const QUrl &url)
{
    stateChanged();
    const auto ended = [this] {
        m_loadGesture = false;
        m_leaving = false;
        stopAskingRenderer();
    };
    // A navigation that ends without a page of its own (stopped, aborted, become a download)
    // ends the loading unless another one has taken its place.
    const auto stopped = [this, ended, &url] {
        if (m_loading)
            return;
        if (m_loadGesture)
            m_endedAsDownload = url;
        ended();
        if (m_delegate)
            m_delegate->chromiumNavigationStopped();
    };
    switch (QWebEngineLoadingInfo::LoadStatus(status)) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        m_loadFailed = false;
        if (m_delegate)
            m_delegate->chromiumNavigationStarted();
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        stopped();
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        ended();
        if (!m_loadFailed && m_delegate)
            m_delegate->chromiumNavigationFinished();
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus: {
        const auto domain = QWebEngineLoadingInfo::ErrorDomain(errorDomain);
        // A page a server sent with an error status still finished loading.
        if (domain == QWebEngineLoadingInfo::HttpErrorDomain || domain == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
            ended();
            if (m_delegate)
                m_delegate->chromiumNavigationFinished();
            break;
        }
        // An aborted navigation (one replaced by the next) is no failure, but it may be the end.
        if (errorCode == -3) {
            stopped();
            break;
        }
        ended();
        m_loadFailed = true;
        if (m_delegate)
            m_delegate->chromiumNavigationFailed(errorText);
        break;
    }
    }
    refreshLifecycle();
}

void ChromiumPage::activityChanged()
{
    refreshLifecycle();
}

QObject *ChromiumPage::popup(bool userGesture)
{
    if (!m_delegate || !m_runtime)
        return nullptr;
    ORVOChromiumPage *answer = m_delegate->chromiumPopupWithUserGesture(userGesture);
    if (!answer)
        return nullptr;
    ChromiumPage *target = m_runtime->pageForInterface(answer);
    // A pop-up stays in its opener's profile; a page that cannot take it closes the tab made for it.
    if (!target || target->m_session != m_session || target->m_view || target->m_closing) {
        if (target && target->m_delegate)
            target->m_delegate->chromiumPageClosed();
        return nullptr;
    }
    // A window the user opened may answer with a download of its own.
    target->m_loadGesture = userGesture;
    return target->makeViewForPopup();
}

void ChromiumPage::contextMenu(QObject *request)
{
    const auto *menuRequest = qobject_cast<QWebEngineContextMenuRequest *>(request);
    if (!menuRequest || !m_delegate || !m_view)
        return;
    const QList<ORVOChromiumMenuItem> menu = pageMenu(*menuRequest, m_canGoBack, m_canGoForward);
    if (menu.isEmpty())
        return;
    // A newer menu makes the answer to an older one stale.
    const quint32 token = ++m_menuSerial;
    m_menuWaiting = true;
    m_delegate->chromiumMenu(menu, QPointF(menuRequest->position()), [page = QPointer<ChromiumPage>(this), token](qint64 tag) {
        if (!page || !page->m_menuWaiting || token != page->m_menuSerial)
            return;
        page->m_menuWaiting = false;
        if (tag >= 0 && page->m_view)
            QMetaObject::invokeMethod(page->m_view, "trigger", Q_ARG(QVariant, QVariant(int(tag))));
    });
}

void ChromiumPage::findFinished(int matches)
{
    if (auto completion = std::exchange(m_findCompletion, nullptr))
        completion(matches > 0);
}

void ChromiumPage::rendererEnded()
{
    m_busyFrames.clear();
    if (m_delegate)
        m_delegate->chromiumNavigationFailed(QString());
}

void ChromiumPage::closedByScript()
{
    if (m_closing)
        return;
    dropView();
    if (m_delegate)
        m_delegate->chromiumPageClosed();
}

void ChromiumPage::reloadWithNewProfile()
{
    if (m_closing || !m_view)
        return;
    // While the first address is still opening the view has none yet; the one asked for stays.
    const QUrl url = m_url.isEmpty() ? m_requestedURL : m_url;
    dropView();
    m_pendingURL = url;
    m_createPosted = true;
    QMetaObject::invokeMethod(this, &ChromiumPage::createIfReady, Qt::QueuedConnection);
}

void ChromiumPage::downloadStarted(quint32 id)
{
    m_downloads.insert(id);
    refreshLifecycle();
}

void ChromiumPage::downloadEnded(quint32 id)
{
    m_downloads.remove(id);
    refreshLifecycle();
}

bool ChromiumPage::takeUserGesture(const QUrl &download)
{
    const bool gesture = m_loadGesture || !m_inputGesture.hasExpired()
        || (!download.isEmpty() && download == m_endedAsDownload);
    m_loadGesture = false;
    m_inputGesture = QDeadlineTimer();
    m_endedAsDownload = QUrl();
    return gesture;
}

void ChromiumPage::noteUserInput()
{
    m_inputGesture.setRemainingTime(gestureMs);
}

void ChromiumPage::activityReported(const QString &message)
{
    // "<token> <frame> <1 or 0>": the frame has connections open, or none any more;
    // "<token> <frame> page": the main frame's new document exists.
    const QStringList parts = message.split(QLatin1Char(' '));
    if (parts.size() != 3 || parts.at(0) != activityToken())
        return;
    if (parts.at(2) == QLatin1String("page")) {
        pageCommitted();
        return;
    }
    if (parts.at(2) == QLatin1String("1"))
        m_busyFrames.insert(parts.at(1));
    else
        m_busyFrames.remove(parts.at(1));
    refreshLifecycle();
}

void ChromiumPage::javaScriptDialog(QObject *request)
{
    if (!request)
        return;
    // Ours from now on: the script engine would collect it before it is answered.
    QQmlEngine::setObjectOwnership(request, QQmlEngine::CppOwnership);
    const int type = request->property("type").toInt();
    // The engine's types come in the boundary's order: alert, confirm, prompt, before unload.
    const bool mayAsk = !m_leaving || type == int(ORVOChromiumDialogKind::beforeUnload);
    if (!m_delegate || m_dialog || m_closing || type < 0 || type > 3 || !mayAsk) {
        QMetaObject::invokeMethod(request, "dialogReject");
        request->deleteLater();
        // One refused question lets the page go on to answer; a page that asks again at once
        // never will.
        if (!mayAsk && ++m_refusedWhileLeaving >= kRefusalsBeforeGivingUp)
            leaveHeldView();
        return;
    }
    m_dialogKind = ORVOChromiumDialogKind(type);
    m_dialog = request;
    const quint32 serial = ++m_dialogSerial;
    m_delegate->chromiumDialog(m_dialogKind, request->property("message").toString(),
                               request->property("defaultText").toString(),
                               [page = QPointer<ChromiumPage>(this), serial](bool accepted, const QString &text) {
                                   if (page && page->m_dialog && serial == page->m_dialogSerial)
                                       page->answerDialog(accepted, text);
                               });
}

void ChromiumPage::answerDialog(bool accepted, const QString &text)
{
    QObject *request = std::exchange(m_dialog, nullptr);
    if (!accepted)
        QMetaObject::invokeMethod(request, "dialogReject");
    else if (m_dialogKind == ORVOChromiumDialogKind::prompt)
        QMetaObject::invokeMethod(request, "dialogAccept", Q_ARG(QString, text));
    else
        QMetaObject::invokeMethod(request, "dialogAccept");
    request->deleteLater();
    // Staying on the page ends the navigation that asked; the engine reports nothing of it.
    if (m_dialogKind == ORVOChromiumDialogKind::beforeUnload && !accepted && !m_loading && m_delegate)
        m_delegate->chromiumNavigationStopped();
}

void ChromiumPage::fileDialog(QObject *request)
{
    if (!request)
        return;
    QQmlEngine::setObjectOwnership(request, QQmlEngine::CppOwnership);
    const int mode = request->property("mode").toInt();
    if (!m_delegate || m_fileDialog || m_closing || mode < 0 || mode > 3) {
        QMetaObject::invokeMethod(request, "dialogReject");
        request->deleteLater();
        return;
    }
    m_fileDialog = request;
    const quint32 serial = ++m_fileDialogSerial;
    // The engine's modes come in the boundary's order: open, open several, folder, save.
    m_delegate->chromiumFileChooser(ORVOChromiumFileChooserMode(mode), request->property("acceptedMimeTypes").toStringList(),
                                    request->property("defaultFileName").toString(),
                                    [page = QPointer<ChromiumPage>(this), serial](const QStringList &paths) {
                                        if (page && page->m_fileDialog && serial == page->m_fileDialogSerial)
                                            page->answerFileDialog(paths);
                                    });
}

void ChromiumPage::answerFileDialog(const QStringList &paths)
{
    QObject *request = std::exchange(m_fileDialog, nullptr);
    if (paths.isEmpty())
        QMetaObject::invokeMethod(request, "dialogReject");
    else
        QMetaObject::invokeMethod(request, "dialogAccept", Q_ARG(QStringList, paths));
    request->deleteLater();
}

void ChromiumPage::dropQuestions()
{
    ++m_dialogSerial;
    ++m_fileDialogSerial;
    for (QObject *request : {std::exchange(m_dialog, nullptr), std::exchange(m_fileDialog, nullptr)}) {
        if (!request)
            continue;
        QMetaObject::invokeMethod(request, "dialogReject");
        request->deleteLater();
    }
}

bool ChromiumPage::hasActiveWork() const
{
    return m_loading || m_awaitingAnswer || !m_downloads.isEmpty() || !m_busyFrames.isEmpty()
        || (m_view && m_view->property("recentlyAudible").toBool());
}

void ChromiumPage::refreshLifecycle()
{
    if (!m_view || m_closing)
        return;
    if (m_requestedActive || hasActiveWork()) {
        m_freezeTimer.stop();
        applyFrozen(false);
        return;
    }
    if (m_frozenWanted || m_freezeTimer.isActive())
        return;
    m_freezeTimer.start();
}

void ChromiumPage::applyFrozen(bool frozen)
{
    if (!m_view || frozen == m_frozenWanted)
        return;
    m_frozenWanted = frozen;
    QMetaObject::invokeMethod(m_view, "setFrozen", Q_ARG(QVariant, frozen));
}

void ChromiumPage::lifecycleChanged(bool frozen)
{
    m_frozen = frozen;
}

} // namespace Webdeck

#include "moc_ChromiumPage.cpp"
