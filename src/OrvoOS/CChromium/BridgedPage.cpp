/*
 * Stands in for a browser page whose engine page arrives later through attach(). Until then the
 * address, zoom, active state and a close are remembered, and other requests are dropped or
 * answered with an empty result. Afterwards commands pass down to the engine page, while its
 * events come back here as its delegate and are passed up to this page's own delegate. The frame
 * exists from construction, so it is there before the engine's view is put inside it.
 */
#include "CChromium/BridgedPage.h"

#include <QQuickItem>

BridgedPage::BridgedPage(const QString &session, std::function<void()> finished,
                         std::function<void(BridgedPage *)> gone)
    : m_session(session)
    , m_finished(std::move(finished))
    , m_gone(std::move(gone))
    , m_frame(std::make_unique<QQuickItem>())
{
}

BridgedPage::~BridgedPage()
{
    // Runs while the engine page is still held. The receiver must not keep the pointer, as the
    // page is being destroyed.
    if (m_gone)
        m_gone(this);
    // The boundary holds delegates weakly: cleared before this delegate goes.
    if (m_engine)
        m_engine->setDelegate(nullptr);
}

// Takes ownership of enginePage and replays the remembered state. The delegate is set first, so
// events raised by the calls that follow already arrive here.
void BridgedPage::attach(ORVOChromiumPage *enginePage)
{
    m_engine.reset(enginePage);
    m_engine->setDelegate(this);
    m_engine->setZoom(m_zoom);
    m_engine->setActive(m_active);
    if (QQuickItem *view = m_engine->view()) {
        QQuickItem *frame = m_frame.get();
        // This sets the visual parent only; the view's QObject ownership stays as it was.
        view->setParentItem(frame);
        view->setPosition(QPointF(0, 0));
        view->setSize(frame->size());
        const auto fill = [frame, view] { view->setSize(frame->size()); };
        // The view is the context object of both connections, so they end with it and fill cannot
        // run on a destroyed view. Both are needed, as width and height report their changes
        // separately.
        QObject::connect(frame, &QQuickItem::widthChanged, view, fill);
        QObject::connect(frame, &QQuickItem::heightChanged, view, fill);
    }
    // A close asked for before the engine arrived wins over a waiting address, so a closed page
    // does not begin to load. The address is taken out as it is used and cannot load twice.
    if (m_closed)
        m_engine->close();
    else if (!m_pendingURL.isEmpty())
        m_engine->loadURL(std::exchange(m_pendingURL, QUrl()));
}

// One address waits at most: asking for A and then B before attach() loads B alone.
void BridgedPage::loadURL(const QUrl &url)
{
    if (m_engine)
        m_engine->loadURL(url);
    else
        m_pendingURL = url;
}

void BridgedPage::goBack()
{
    if (m_engine)
        m_engine->goBack();
}

void BridgedPage::goForward()
{
    if (m_engine)
        m_engine->goForward();
}

void BridgedPage::reload()
{
    if (m_engine)
        m_engine->reload();
}

void BridgedPage::stopLoading()
{
    // Also cancels a load that has not reached an engine yet; otherwise attach() would start it
    // after the stop.
    m_pendingURL = QUrl();
    if (m_engine)
        m_engine->stopLoading();
}

void BridgedPage::setActive(bool active)
{
    // Stored even when an engine is present, so the value is there for attach() to pass on.
    m_active = active;
    if (m_engine)
        m_engine->setActive(active);
}

void BridgedPage::close()
{
    m_closed = true;
    m_pendingURL = QUrl();
    if (m_engine)
        m_engine->close();
}

// Without an engine the completion is called with a null image before this returns, so callers
// must be ready for an immediate answer. findText() answers false in the same way.
void BridgedPage::snapshot(std::function<void(QImage)> completion)
{
    if (m_engine)
        m_engine->snapshot(std::move(completion));
    else
        completion(QImage());
}

void BridgedPage::findText(const QString &text, bool backwards, std::function<void(bool)> completion)
{
    if (m_engine)
        m_engine->findText(text, backwards, std::move(completion));
    else
        completion(false);
}

QUrl BridgedPage::URL() const
{
    return m_engine ? m_engine->URL() : QUrl();
}

QString BridgedPage::title() const
{
    return m_engine ? m_engine->title() : QString();
}

double BridgedPage::progress() const
{
    return m_engine ? m_engine->progress() : 0;
}

bool BridgedPage::isLoading() const
{
    return m_engine && m_engine->isLoading();
}

bool BridgedPage::canGoBack() const
{
    return m_engine && m_engine->canGoBack();
}

bool BridgedPage::canGoForward() const
{
    return m_engine && m_engine->canGoForward();
}

// The engine's own value wins once there is one, since it may differ from the last zoom set here.
double BridgedPage::zoom() const
{
    return m_engine ? m_engine->zoom() : m_zoom;
}

void BridgedPage::setZoom(double zoom)
{
    m_zoom = zoom;
    if (m_engine)
        m_engine->setZoom(zoom);
}

void BridgedPage::chromiumPageChanged()
{
    if (m_delegate)
        m_delegate->chromiumPageChanged();
}

void BridgedPage::chromiumNavigationStarted()
{
    if (m_delegate)
        m_delegate->chromiumNavigationStarted();
}

// Runs m_finished on each finished navigation, not just the first. Failed and stopped navigations
// go to the delegate without it.
void BridgedPage::chromiumNavigationFinished()
{
    // First: the delegate may end this page.
    if (m_finished)
        m_finished();
    if (m_delegate)
        m_delegate->chromiumNavigationFinished();
}

void BridgedPage::chromiumNavigationFailed(const QString &error)
{
    if (m_delegate)
        m_delegate->chromiumNavigationFailed(error);
}

// The delegate answers with a wrapper like this one, so the engine page inside it is handed back.
// A null answer, or a page of another type, makes the cast null and the engine gets null.
ORVOChromiumPage *BridgedPage::chromiumPopupWithUserGesture(bool userGesture)
{
    ORVOChromiumPage *answer = m_delegate ? m_delegate->chromiumPopupWithUserGesture(userGesture) : nullptr;
    // The engine knows only its own pages.
    auto *bridged = dynamic_cast<BridgedPage *>(answer);
    return bridged ? bridged->enginePage() : nullptr;
}

void BridgedPage::chromiumPageClosed()
{
    if (m_delegate)
        m_delegate->chromiumPageClosed();
}

void BridgedPage::chromiumMenu(const QList<ORVOChromiumMenuItem> &menu, QPointF position,
                               std::function<void(qint64)> completion)
{
    // The completion is called even with no delegate, here with -1, so that the engine is not left
    // waiting. The dialog and file chooser below do likewise, answering not accepted and an empty
    // list of paths.
    if (m_delegate)
        m_delegate->chromiumMenu(menu, position, std::move(completion));
    else
        completion(-1);
}

void BridgedPage::chromiumNavigationStopped()
{
    if (m_delegate)
        m_delegate->chromiumNavigationStopped();
}

void BridgedPage::chromiumDialog(ORVOChromiumDialogKind kind, const QString &message, const QString &defaultText,
                                 std::function<void(bool accepted, const QString &text)> completion)
{
    // The completion is moved into the delegate, which from then on is the one that must answer
    // it.
    if (m_delegate)
        m_delegate->chromiumDialog(kind, message, defaultText, std::move(completion));
    else
        completion(false, QString());
}

void BridgedPage::chromiumFileChooser(ORVOChromiumFileChooserMode mode, const QStringList &acceptedTypes,
                                      const QString &suggestedName,
                                      std::function<void(const QStringList &paths)> completion)
{
    if (m_delegate)
        m_delegate->chromiumFileChooser(mode, acceptedTypes, suggestedName, std::move(completion));
    else
        completion({});
}
