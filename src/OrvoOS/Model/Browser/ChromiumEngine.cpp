/*
 * Stands between one page of the engine library and the browser's delegate. Calls from the browser
 * go down to the page, and the page's reports and questions come up through the chromium methods
 * to the delegate. Whether there is a page is settled in the constructor and stays so until the
 * destructor, so each method checks for it and has an answer without one. Methods that take a
 * completion also answer it when there is no page, delegate or window to serve them, so that the
 * asker is not left waiting.
 */
#include "Model/Browser/ChromiumEngine.h"

#include "CChromium/ChromiumRuntime.h"
#include "Model/Browser/BrowserEngines.h"
#include "Model/Browser/PageQuestions.h"
#include "Model/Browser/PrivateSessions.h"

#include <QCoreApplication>
#include <QQuickItem>

#include <cmath>

// Afterwards exactly one of m_page and m_blank is set, which is what lets view() return an item in
// both cases. The page is also missing when the bridge returns none.
ChromiumEngine::ChromiumEngine(const Host &host, std::optional<QUuid> session, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_session(session)
{
    if (m_host.runtime && m_host.runtime->bridge()) {
        const QString text = session ? ChromiumRuntime::sessionText(*session) : QString();
        m_page.reset(m_host.runtime->bridge()->makePageForPrivateSession(text));
    }
    if (m_page)
        m_page->setDelegate(this);
    else
        m_blank = std::make_unique<QQuickItem>();
    // Paired with the release in the destructor, under the same condition; changing one without
    // the other would unbalance the session's count.
    if (m_session && m_host.sessions)
        m_host.sessions->retain(*m_session);
    // Comes last because view() needs the page or the blank item to exist already.
    if (m_host.registry)
        m_host.registry->registerView(view());
}

ChromiumEngine::~ChromiumEngine()
{
    if (m_page) {
        // The delegate goes first, so that closing the page cannot call back into an engine that
        // is being destroyed.
        m_page->setDelegate(nullptr);
        m_page->close();
        m_page.reset();
    }
    // The session ends once no page of it is left.
    if (m_session && m_host.sessions)
        m_host.sessions->release(*m_session);
}

QQuickItem *ChromiumEngine::view() const
{
    return m_page ? m_page->view() : m_blank.get();
}

QUrl ChromiumEngine::url() const
{
    return m_page ? m_page->URL() : QUrl();
}

QString ChromiumEngine::title() const
{
    return m_page ? m_page->title() : QString();
}

double ChromiumEngine::progress() const
{
    if (!m_page)
        return 0;
    const double value = m_page->progress();
    // The finite check has to come before the clamp, because std::clamp hands a NaN through
    // unchanged. NaN gives 0, and 1.2 gives 1.
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

bool ChromiumEngine::isLoading() const
{
    return m_page && m_page->isLoading();
}

bool ChromiumEngine::canGoBack() const
{
    return m_page && m_page->canGoBack();
}

bool ChromiumEngine::canGoForward() const
{
    return m_page && m_page->canGoForward();
}

double ChromiumEngine::zoom() const
{
    // Without a page the engine keeps the last factor it was given.
    return m_page ? m_page->zoom() : m_zoom;
}

void ChromiumEngine::setZoom(double zoom)
{
    // A factor that is not a finite number is ignored and the previous one stays in force.
    if (!std::isfinite(zoom))
        return;
    // The clamped factor is what is kept and passed on: 5.0 becomes 3.0 and 0.1 becomes 0.3.
    m_zoom = std::clamp(zoom, 0.3, 3.0);
    if (m_page)
        m_page->setZoom(m_zoom);
}

void ChromiumEngine::load(const QUrl &url)
{
    // The first load of the process is what starts the engine.
    if (m_page && m_host.runtime && m_host.runtime->start()) {
        m_page->loadURL(url);
        return;
    }
    // An engine that cannot run fails every load, with the reason as the failure's text.
    if (m_delegate)
        m_delegate->engineDidFail(*this, m_host.runtime ? m_host.runtime->problem() : QString());
}

void ChromiumEngine::goBack()
{
    if (m_page)
        m_page->goBack();
}

void ChromiumEngine::goForward()
{
    if (m_page)
        m_page->goForward();
}

void ChromiumEngine::reload()
{
    if (m_page)
        m_page->reload();
}

void ChromiumEngine::stopLoading()
{
    if (m_page)
        m_page->stopLoading();
}

void ChromiumEngine::setActive(bool active)
{
    if (m_page)
        m_page->setActive(active);
}

void ChromiumEngine::close()
{
    if (m_page)
        m_page->close();
}

void ChromiumEngine::snapshot(std::function<void(QImage)> completion)
{
    if (!m_page) {
        completion(QImage());
        return;
    }
    // The job may run much later, so the address is noted now and compared then. If the page has
    // moved on, the engine has gone or the view has left its window, the answer is a null image
    // and not a picture of something else.
    const QUrl noted = m_page->URL();
    // The guarded pointer turns null when the engine is destroyed, so a queued job does not keep
    // the engine alive or touch it afterwards.
    auto job = [engine = QPointer<ChromiumEngine>(this), noted, completion]() mutable {
        ORVOChromiumPage *page = engine ? engine->m_page.get() : nullptr;
        if (!page || page->URL() != noted || !page->view() || !page->view()->window()) {
            completion(QImage());
            return;
        }
        page->snapshot(std::move(completion));
    };
    if (m_host.schedulePreview)
        m_host.schedulePreview(std::move(job));
    else
        job();
}

void ChromiumEngine::find(const QString &text, bool backwards, std::function<void(bool)> completion)
{
    if (!m_page) {
        completion(false);
        return;
    }
    m_page->findText(text, backwards, std::move(completion));
}

void ChromiumEngine::chromiumPageChanged()
{
    if (m_delegate)
        m_delegate->engineDidChange(*this);
}

void ChromiumEngine::chromiumNavigationStarted()
{
    if (m_delegate)
        m_delegate->engineDidStartNavigation(*this);
}

void ChromiumEngine::chromiumNavigationFinished()
{
    if (m_delegate)
        m_delegate->engineDidFinishNavigation(*this);
}

void ChromiumEngine::chromiumNavigationFailed(const QString &error)
{
    if (m_delegate)
        m_delegate->engineDidFail(*this, error);
}

void ChromiumEngine::chromiumNavigationStopped()
{
    if (m_delegate)
        m_delegate->engineDidStop(*this);
}

ChromiumEngine *ChromiumEngine::ofPage(ORVOChromiumPage *page)
{
    // The cast also yields null when the page has no delegate or one of another class.
    return page ? dynamic_cast<ChromiumEngine *>(page->delegate()) : nullptr;
}

void ChromiumEngine::askToDownload(const QString &filename, std::function<void(bool allowed)> answer)
{
    if (!m_delegate) {
        answer(false);
        return;
    }
    // The delegate answers with a flag and a text; a download has no use for the text, so only the
    // flag is passed on.
    m_delegate->engineAsks(*this, {PageQuestion::Kind::download, filename, QString(),
                                   [answer = std::move(answer)](bool allowed, const QString &) { answer(allowed); }});
}

void ChromiumEngine::chromiumDialog(ORVOChromiumDialogKind kind, const QString &message, const QString &defaultText,
                                    std::function<void(bool accepted, const QString &text)> completion)
{
    if (!m_delegate) {
        completion(false, QString());
        return;
    }
    const auto question = [kind] {
        switch (kind) {
        case ORVOChromiumDialogKind::alert: return PageQuestion::Kind::alert;
        case ORVOChromiumDialogKind::confirm: return PageQuestion::Kind::confirm;
        case ORVOChromiumDialogKind::prompt: return PageQuestion::Kind::prompt;
        // Leaves the switch for the return below it, which gives the lambda a value on every path.
        case ORVOChromiumDialogKind::beforeUnload: break;
        }
        return PageQuestion::Kind::leave;
    }();
    m_delegate->engineAsks(*this, {question, message, defaultText, std::move(completion)});
}

void ChromiumEngine::chromiumFileChooser(ORVOChromiumFileChooserMode mode, const QStringList &acceptedTypes,
                                         const QString &suggestedName,
                                         std::function<void(const QStringList &paths)> completion)
{
    if (!m_delegate) {
        completion({});
        return;
    }
    const auto choiceMode = [mode] {
        switch (mode) {
        case ORVOChromiumFileChooserMode::open: return FileChoice::Mode::file;
        case ORVOChromiumFileChooserMode::openMultiple: return FileChoice::Mode::files;
        case ORVOChromiumFileChooserMode::folder: return FileChoice::Mode::folder;
        case ORVOChromiumFileChooserMode::save: break;
        }
        return FileChoice::Mode::save;
    }();
    FileChoice choice;
    choice.mode = choiceMode;
    choice.types = PageQuestions::fileTypes(acceptedTypes);
    choice.suggestedName = suggestedName;
    choice.answer = std::move(completion);
    m_delegate->engineChoosesFiles(*this, std::move(choice));
}

ORVOChromiumPage *ChromiumEngine::chromiumPopupWithUserGesture(bool userGesture)
{
    // A popup without a gesture needs a blockPopups function that returns false; if none was set,
    // the popup is blocked. With a gesture the function is not asked.
    if (!userGesture && (!m_host.blockPopups || m_host.blockPopups()))
        return nullptr;
    if (!m_delegate)
        return nullptr;
    BrowserEngine *popup = m_delegate->enginePopup(*this, userGesture);
    // The delegate may return null or another kind of engine; both end as a null page, which
    // refuses the popup.
    auto *chromium = dynamic_cast<ChromiumEngine *>(popup);
    return chromium ? chromium->page() : nullptr;
}

void ChromiumEngine::chromiumPageClosed()
{
    if (m_delegate)
        m_delegate->engineDidClose(*this);
}

void ChromiumEngine::chromiumMenu(const QList<ORVOChromiumMenuItem> &menu, QPointF position,
                                  std::function<void(qint64)> completion)
{
    QQuickItem *item = view();
    // The menu is placed in scene coordinates, so the view must be in a window. A tag of -1
    // reports that nothing was chosen.
    if (!item || !item->window() || !m_host.showMenu) {
        completion(-1);
        return;
    }
    // Only the first report counts: a choice reports its tag, and the dismissal posted after it
    // then finds the completion spent.
    auto once = std::make_shared<std::function<void(qint64)>>(std::move(completion));
    const auto report = [once](qint64 tag) {
        // The stored function is emptied before it is called, so a second report made during the
        // call already finds it spent.
        if (*once)
            std::exchange(*once, {})(tag);
    };
    const QList<ORVOChromiumMenuItem> items = cleanedMenu(menu);
    if (items.isEmpty()) {
        report(-1);
        return;
    }
    const QPointF scenePoint = item->mapToScene(position);
    // Dismissal is queued so that a menu that closes just before it calls pick still reports the
    // chosen tag first. It is posted to the application object, not to this engine, so the
    // completion is answered even if the engine goes meanwhile.
    m_host.showMenu(items, scenePoint, report, [report] {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [report] { report(-1); }, Qt::QueuedConnection);
    });
}

// Builds the list in one pass, looking only at the last entry kept. For example separator, A,
// separator, separator, empty submenu, separator first becomes A, separator, and the final step
// leaves A alone.
QList<ORVOChromiumMenuItem> ChromiumEngine::cleanedMenu(const QList<ORVOChromiumMenuItem> &menu)
{
    QList<ORVOChromiumMenuItem> items;
    for (const ORVOChromiumMenuItem &entry : menu) {
        switch (entry.kind) {
        case ORVOChromiumMenuItem::Kind::separator:
            if (!items.isEmpty() && items.last().kind != ORVOChromiumMenuItem::Kind::separator)
                items.append(entry);
            break;
        case ORVOChromiumMenuItem::Kind::submenu: {
            ORVOChromiumMenuItem submenu = entry;
            // Cleaned before the test for emptiness, so a submenu holding nothing but separators
            // is dropped too.
            submenu.items = cleanedMenu(entry.items);
            if (!submenu.items.isEmpty())
                items.append(submenu);
            break;
        }
        case ORVOChromiumMenuItem::Kind::command:
            items.append(entry);
            break;
        }
    }
    // Removing one is enough, since two separators in a row are not let in above.
    if (!items.isEmpty() && items.last().kind == ORVOChromiumMenuItem::Kind::separator)
        items.removeLast();
    return items;
}

#include "moc_ChromiumEngine.cpp"
