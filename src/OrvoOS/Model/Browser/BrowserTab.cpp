/*
 * Keeps a tab's state in step with its engine, in both directions. The navigation commands
 * withdraw open questions, adjust the state and then call the engine or return to the start page.
 * The engine reports back through the delegate methods, which copy its values and end the loading
 * state that beginLoading entered. Setters that feed displayTitle, showsFavorites or isLoading run
 * through changing(), so those derived signals follow from one place. Where a navigation leaves
 * the start page, beginLoading must run before setIsHome(false), because it reads m_isHome to
 * decide whether the favourites stay in view.
 */
#include "Model/Browser/BrowserTab.h"

#include "Core/Localization/Localization.h"
#include "Core/Properties/AssignChanged.h"
#include "Model/Browser/BrowserContext.h"
#include "Model/Browser/BrowserHistory.h"
#include "Model/Browser/BrowserPrefs.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/Browser/PageQuestions.h"
#include "Model/Browser/TabSnapshots.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Model/Search/WebAddress.h"

#include <cmath>

namespace {

// Unicode space separators and the tab at both ends; line breaks stay.
QString trimmedEntry(const QString &text)
{
    // A line break has a control category, not Separator_Space, so it also ends the trimming: a
    // tab, a space, "cats", a space and a line break become "cats", the space and the line break.
    const auto blank = [](QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && blank(text.at(start)))
        ++start;
    // Stopping at start makes an entry of nothing but blanks come out empty instead of giving a
    // negative length.
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

} // namespace

BrowserTab::BrowserTab(BrowserContext &context, std::unique_ptr<BrowserEngine> engine,
                       std::optional<QUuid> privateSession, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_engine(engine ? std::move(engine) : context.makeEngine(privateSession))
    , m_privateSession(privateSession)
    , m_dialog(std::make_unique<ConfirmCenter>())
    , m_snapshots(new TabSnapshots(*this))
{
    m_engine->setDelegate(this);
    m_zoom = limitedZoom(context.prefs.defaultZoom());
    m_engine->setZoom(m_zoom);
    // Takes over what the engine already reports, as one passed in may have a page. The tab is
    // still on the start page here, so the address is not copied.
    engineDidChange(*m_engine);
}

BrowserTab::~BrowserTab()
{
    // Questions are answered while the dialog and the engine still exist. The delegate is then
    // cleared because the engine is destroyed after this body, when a callback would reach a tab
    // already being torn down.
    withdrawQuestions();
    m_engine->setDelegate(nullptr);
}

void BrowserTab::withdrawQuestions()
{
    m_dialog->answer(false);
    // The id is cleared before the host is called, so an answer arriving during the withdrawal
    // finds no panel of this tab. The window stored when the panel opened is used, not m_owner,
    // which may have changed since; if that window is gone, the QPointer is null and nothing is
    // called.
    if (const std::optional<QUuid> panel = std::exchange(m_filePanel, std::nullopt); panel && m_filePanelOwner) {
        if (const auto &withdraw = m_filePanelOwner->filePanelHost().withdraw)
            withdraw(*panel);
    }
}

double BrowserTab::limitedZoom(double zoom)
{
    // The finite check has to come first: std::clamp would hand NaN back unchanged, and would turn
    // infinity into 3 instead of 1.
    return std::isfinite(zoom) ? std::clamp(zoom, minZoom, maxZoom) : 1.0;
}

template <typename Change>
void BrowserTab::changing(Change change)
{
    // Reads the derived values before and after the change and signals just those that differ. A
    // setter's own signal is emitted inside the change, so it comes before the derived ones.
    const QString title = displayTitle();
    const bool favorites = showsFavorites();
    const bool loading = isLoading();
    change();
    if (title != displayTitle())
        Q_EMIT displayTitleChanged();
    if (favorites != showsFavorites())
        Q_EMIT showsFavoritesChanged();
    if (loading != isLoading())
        Q_EMIT isLoadingChanged();
}

QString BrowserTab::displayTitle() const
{
    if (m_isHome)
        return L(QStringLiteral("New Tab"));
    if (!m_title.isEmpty())
        return m_title;
    // An about: address has no host, for example, so it is shown whole.
    const QUrl parsed(m_address);
    if (parsed.isValid() && !parsed.host().isEmpty())
        return parsed.host();
    return m_address;
}

void BrowserTab::setIsHome(bool value)
{
    changing([&] {
        if (value != m_isHome) {
            m_isHome = value;
            Q_EMIT isHomeChanged();
        }
    });
    // Every assignment, also of the same value, refreshes which page is active.
    if (m_owner)
        m_owner->updatePageActivity();
}

void BrowserTab::setAddress(const QString &value)
{
    if (value == m_address)
        return;
    changing([&] {
        m_address = value;
        Q_EMIT addressChanged();
    });
}

void BrowserTab::setTitle(const QString &value)
{
    if (value == m_title)
        return;
    changing([&] {
        m_title = value;
        Q_EMIT titleChanged();
    });
}

void BrowserTab::setProgress(double value)
{
    if (assignChanged(m_progress, value))
        Q_EMIT progressChanged();
}

void BrowserTab::setEngineIsLoading(bool value)
{
    if (value == m_engineIsLoading)
        return;
    // isLoading is also true while m_waitingForPage is set, so during that time this flag changes
    // without a signal.
    changing([&] { m_engineIsLoading = value; });
}

void BrowserTab::setWaitingForPage(bool value)
{
    if (value == m_waitingForPage)
        return;
    changing([&] {
        m_waitingForPage = value;
        Q_EMIT waitingForPageChanged();
    });
}

void BrowserTab::setKeepFavorites(bool value)
{
    if (value == m_keepFavorites)
        return;
    changing([&] { m_keepFavorites = value; });
}

void BrowserTab::setCanGoBack(bool value)
{
    if (assignChanged(m_canGoBack, value))
        Q_EMIT canGoBackChanged();
}

void BrowserTab::setCanGoForward(bool value)
{
    if (assignChanged(m_canGoForward, value))
        Q_EMIT canGoForwardChanged();
}

void BrowserTab::setFailed(const std::optional<QString> &value)
{
    if (assignChanged(m_failed, value))
        Q_EMIT failedChanged();
}

void BrowserTab::beginLoading()
{
    // load() enters the loading state, and engineDidStartNavigation calls this again for the same
    // navigation. By then m_isHome is false, so without this return the second call would clear
    // m_keepFavorites, hide the start page too early and count the navigation twice.
    if (m_waitingForPage)
        return;
    setKeepFavorites(m_isHome);
    m_snapshots->keepForNavigation(m_isHome);
    ++m_navigationGeneration;
    setWaitingForPage(true);
}

void BrowserTab::endLoading()
{
    setWaitingForPage(false);
    setKeepFavorites(false);
    m_snapshots->dropPrevious();
}

void BrowserTab::load(const QUrl &url)
{
    withdrawQuestions();
    setFailed(std::nullopt);
    // Runs while m_isHome still tells where the tab comes from. Leaving the start page sets
    // m_keepFavorites and m_waitingForPage, so showsFavorites stays true across setIsHome(false)
    // and emits no change.
    beginLoading();
    setIsHome(false);
    setAddress(url.toString(QUrl::FullyEncoded));
    // The engine would leave any other scheme loading on a blank page, and never gets qrc: to
    // show the program's own files.
    if (!WebAddress::hasLoadableScheme(url)) {
        endLoading();
        // An empty message still counts as a failure, since hasFailed asks whether there is a
        // value; std::nullopt is what clears it.
        setFailed(QString());
        return;
    }
    m_engine->load(url);
}

bool BrowserTab::loadStored(const QString &address)
{
    // Strict parsing does not repair a malformed address as QUrl's tolerant mode would. The check
    // comes before load(), so a refused address leaves the page, its questions and the address
    // field as they were.
    const QUrl url(address, QUrl::StrictMode);
    if (!WebAddress::hasLoadableScheme(url))
        return false;
    load(url);
    return true;
}

void BrowserTab::submit(const QString &text)
{
    const QString trimmed = trimmedEntry(text);
    if (trimmed.isEmpty())
        return;
    // Text that reads as an address wins over a search. If the search engine yields no URL either,
    // the entry has no effect.
    if (const auto url = WebAddress::urlIfLooksLikeOne(trimmed)) {
        load(*url);
        return;
    }
    if (const auto search = SearchEngines::url(m_context.prefs.search()->engine(isPrivate()), trimmed))
        load(*search);
}

void BrowserTab::showFavorites()
{
    withdrawQuestions();
    // Stops the pending load but keeps the engine and its page, which is why forward() can bring
    // that page back.
    m_engine->stopLoading();
    endLoading();
    setFailed(std::nullopt);
    setIsHome(true);
    setAddress(QString());
}

void BrowserTab::back()
{
    withdrawQuestions();
    setFailed(std::nullopt);
    // Falls back in three steps: the engine's own history, then the home page from the
    // preferences, then the start page.
    if (m_engine->canGoBack()) {
        m_engine->goBack();
        return;
    }
    if (const auto home = m_context.prefs.homeURL()) {
        load(*home);
        return;
    }
    showFavorites();
}

void BrowserTab::forward()
{
    withdrawQuestions();
    // The page behind the start page is still in the engine, so going forward just uncovers it,
    // without a navigation.
    if (m_isHome && !m_engine->url().isEmpty()) {
        setIsHome(false);
        return;
    }
    setFailed(std::nullopt);
    m_engine->goForward();
}

void BrowserTab::reload()
{
    if (m_isHome)
        return;
    withdrawQuestions();
    setFailed(std::nullopt);
    // With no URL the engine has nothing to reload, as after a first load whose scheme was
    // refused. The tab's own address is then loaded again, which for such a scheme shows the error
    // page once more.
    if (m_engine->url().isEmpty()) {
        const QUrl url(m_address, QUrl::StrictMode);
        if (url.isValid() && !url.isEmpty()) {
            load(url);
            return;
        }
    }
    m_engine->reload();
}

void BrowserTab::stop()
{
    withdrawQuestions();
    // The start page was left but its first page has not arrived, so stopping returns there and
    // clears the address instead of leaving the tab on a blank page.
    if (m_waitingForPage && m_keepFavorites) {
        showFavorites();
        return;
    }
    m_engine->stopLoading();
    endLoading();
}

void BrowserTab::setZoom(double zoom)
{
    if (!std::isfinite(zoom))
        return;
    // Rounds first and limits second: 1.26 becomes 12.6, then 13, then 1.3, while 0.2 stays 0.2
    // and is raised to 0.3.
    const double value = std::clamp(std::round(zoom * 10.0) / 10.0, minZoom, maxZoom);
    if (value != m_zoom) {
        m_zoom = value;
        Q_EMIT zoomChanged();
    }
    m_engine->setZoom(m_zoom);
}

void BrowserTab::engineDidChange(BrowserEngine &engine)
{
    const QString url = engine.url().isEmpty() ? QString() : engine.url().toString(QUrl::FullyEncoded);
    // An empty engine URL is skipped so that the address set by load() stays visible until the
    // engine has one of its own.
    if (!m_isHome && !url.isEmpty() && url != m_address)
        setAddress(url);
    const QString title = engine.title();
    if (title != m_title) {
        setTitle(title);
        // A title can change after the visit was recorded, so the history entry is updated here
        // too. Private tabs leave the history alone.
        if (!isPrivate() && !engine.url().isEmpty())
            m_context.history.updateTitle(engine.url(), title);
    }
    setCanGoBack(engine.canGoBack());
    setCanGoForward(engine.canGoForward());
    setEngineIsLoading(engine.isLoading());
    setProgress(engine.progress());
}

void BrowserTab::engineDidStartNavigation(BrowserEngine &)
{
    if (m_isHome)
        return;
    setFailed(std::nullopt);
    // Does nothing more when load() has already entered the loading state; for a navigation the
    // page starts itself, this is where loading begins.
    beginLoading();
}

void BrowserTab::engineDidFinishNavigation(BrowserEngine &engine)
{
    if (m_isHome)
        return;
    m_snapshots->dropCurrent();
    endLoading();
    m_snapshots->take();
    // Visits are recorded at the finish, so a load that fails or is stopped adds none.
    if (!isPrivate() && !engine.url().isEmpty())
        m_context.history.record(engine.url(), engine.title());
}

void BrowserTab::engineDidFail(BrowserEngine &, const QString &message)
{
    // Comes before the start page check, so questions are refused even when the failed page is
    // hidden behind the start page.
    withdrawQuestions();
    if (m_isHome)
        return;
    endLoading();
    setFailed(message);
}

BrowserEngine *BrowserTab::enginePopup(BrowserEngine &, bool)
{
    if (!m_owner)
        return nullptr;
    // The pop-up belongs to this tab's own session, whatever window the tab now lies in.
    BrowserTab *tab = m_owner->insertPopupTab(m_privateSession);
    // A new tab begins on the start page, so this order keeps the favourites showing until the
    // pop-up's page arrives. The new tab keeps ownership of the engine returned here.
    tab->beginLoading();
    tab->setIsHome(false);
    return &tab->engine();
}

void BrowserTab::engineDidClose(BrowserEngine &)
{
    withdrawQuestions();
    // Closing may end this tab's life, so it has to stay the last step.
    if (m_owner)
        m_owner->close(this);
}

void BrowserTab::engineDidStop(BrowserEngine &)
{
    if (m_isHome)
        return;
    endLoading();
}

void BrowserTab::engineAsks(BrowserEngine &engine, PageQuestion question)
{
    // A page being left for the user's navigation asks only whether it may be left: the engine
    // refuses its other questions until the new page commits, which may then ask as it loads.
    if (m_dialog->hasRequest()) {
        question.answer(false, QString());
        return;
    }
    const QUrl url = engine.url();
    // QUrl::port() gives -1 when the address names no port, so a port appears only if it was
    // written out: host "shop" with port 8080 gives "shop:8080".
    const QString site = url.host().isEmpty() || url.port() < 0 ? url.host() : url.host() + u':' + QString::number(url.port());
    ConfirmRequest request = PageQuestions::dialog(question, site);
    // The dialog is built from the question before its answer is moved out. The three actions
    // share one answer, and reply empties it before calling it, so the page is answered at most
    // once even if another action runs during the call.
    auto answer = std::make_shared<std::function<void(bool, const QString &)>>(std::move(question.answer));
    const auto reply = [answer](bool accepted, const QString &text) {
        if (*answer)
            std::exchange(*answer, {})(accepted, text);
    };
    request.action = [reply] { reply(true, QString()); };
    request.fieldAction = [reply](const QString &text) { reply(true, text); };
    request.secondAction = [reply] { reply(false, QString()); };
    m_dialog->setRequest(std::move(request));
}

void BrowserTab::engineChoosesFiles(BrowserEngine &, FileChoice choice)
{
    const std::function<void(FileChoice)> present = m_owner ? m_owner->filePanelHost().present : nullptr;
    // One panel at a time: a second request, or one from a tab without a window to show it, is
    // answered with an empty list.
    if (m_filePanel || !present) {
        choice.answer({});
        return;
    }
    const QUuid id = choice.id;
    // The panel may outlive the tab, hence the QPointer; the paths are passed on either way.
    // Comparing ids keeps a late answer from an earlier panel from clearing a newer one.
    choice.answer = [answer = std::move(choice.answer), tab = QPointer<BrowserTab>(this), id](const QStringList &paths) {
        if (tab && tab->m_filePanel == id)
            tab->m_filePanel.reset();
        answer(paths);
    };
    // Must be set before present(): if the host answers at once, the callback clears it again. Set
    // afterwards, the finished panel would stay on record and further requests would be refused.
    m_filePanel = id;
    m_filePanelOwner = m_owner;
    present(std::move(choice));
}

#include "moc_BrowserTab.cpp"
