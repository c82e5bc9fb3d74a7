#pragma once

#include "Core/Motion/Spring.h"
#include "Model/Browser/BrowserEngine.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

struct BrowserContext;
class ConfirmCenter;
class ExplorerModel;
class TabSnapshots;

Q_MOC_INCLUDE("Model/Windows/ConfirmCenter.h")

// One tab of an Explorer window. It owns one engine and is its delegate; it mirrors the page's
// address, title, progress and history into properties, carries out the tab commands, decides
// when the start page shows instead of the page, keeps its page's images (the previous page's to
// show while the next one loads), and records visits in the history outside private sessions.
//
// Page states: the start page (isHome); leaving it (waiting for the first page, keepFavorites,
// showsFavorites stays true); navigating from a page (waiting, with the previous image as a
// preview); the page; failed (failed set, the error page shows, the message may be empty).
// While on the start page, the page behind it changes nothing but the mirrored history flags.
//
// The page's questions show one at a time in the tab's own confirm dialog, over its page: one
// asked while another shows is refused at once. A question still open when the user moves the tab
// on (a load, reload, back, forward, stop, the start page), when a page finishes, fails or closes,
// or when the tab goes, is answered as refused; after a load, reload, back or forward, every
// question but whether the page may be left is refused until that navigation ends, so that a
// page asking again and again cannot hold it up. A file chooser opens the file panel of the window
// the tab lies in.
class BrowserTab : public QObject, public BrowserEngineDelegate
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by a window model")
    Q_PROPERTY(QString tabId READ idText CONSTANT)
    Q_PROPERTY(bool isPrivate READ isPrivate CONSTANT)
    Q_PROPERTY(bool isHome READ isHome NOTIFY isHomeChanged)
    Q_PROPERTY(QString address READ address NOTIFY addressChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString displayTitle READ displayTitle NOTIFY displayTitleChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool waitingForPage READ waitingForPage NOTIFY waitingForPageChanged)
    Q_PROPERTY(bool showsFavorites READ showsFavorites NOTIFY showsFavoritesChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY canGoBackChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY canGoForwardChanged)
    Q_PROPERTY(bool hasFailed READ hasFailed NOTIFY failedChanged)
    Q_PROPERTY(QString failed READ failedText NOTIFY failedChanged)
    Q_PROPERTY(double zoom READ zoom NOTIFY zoomChanged)
    // The page's item, to place in the page area; an empty item without an engine library.
    Q_PROPERTY(QQuickItem *pageView READ pageView CONSTANT)
    // The page's question the tab shows over its page, when one is open.
    Q_PROPERTY(ConfirmCenter *dialog READ dialog CONSTANT)
    // Springs of the changes they name: leaving or returning to the start page, the loading flag,
    // progress.
    Q_PROPERTY(Spring homeSpring READ homeSpring CONSTANT)
    Q_PROPERTY(Spring loadingSpring READ loadingSpring CONSTANT)
    Q_PROPERTY(Spring progressSpring READ progressSpring CONSTANT)

public:
    static constexpr double minZoom = 0.3;
    static constexpr double maxZoom = 3.0;

    // With no engine, one is made for the session. The zoom starts at the preference's default,
    // kept within 0.3 to 3.
    BrowserTab(BrowserContext &context, std::unique_ptr<BrowserEngine> engine, std::optional<QUuid> privateSession,
               QObject *parent = nullptr);
    ~BrowserTab() override;

    QUuid id() const { return m_id; }
    QString idText() const { return m_id.toString(QUuid::WithoutBraces); }
    BrowserEngine &engine() const { return *m_engine; }
    std::optional<QUuid> privateSession() const { return m_privateSession; }
    bool isPrivate() const { return m_privateSession.has_value(); }
    bool isHome() const { return m_isHome; }
    QString address() const { return m_address; }
    QString title() const { return m_title; }
    double progress() const { return m_progress; }
    bool waitingForPage() const { return m_waitingForPage; }
    bool canGoBack() const { return m_canGoBack; }
    bool canGoForward() const { return m_canGoForward; }
    std::optional<QString> failed() const { return m_failed; }
    bool hasFailed() const { return m_failed.has_value(); }
    double zoom() const { return m_zoom; }
    TabSnapshots &snapshots() const { return *m_snapshots; }
    int navigationGeneration() const { return m_navigationGeneration; }
    QQuickItem *pageView() const { return m_engine->view(); }
    ConfirmCenter *dialog() const { return m_dialog.get(); }
    ExplorerModel *owner() const { return m_owner; }
    void setOwner(ExplorerModel *owner) { m_owner = owner; }

    bool showsFavorites() const { return m_isHome || (m_waitingForPage && m_keepFavorites); }
    bool isLoading() const { return m_waitingForPage || m_engineIsLoading; }
    // "New Tab" on the start page; else the title; else the address's host; else the address.
    QString displayTitle() const;

    // Only http, https, file and about reach the engine; any other address shows the error page.
    void load(const QUrl &url);
    // Loads an address from storage or sync (a favourite, a history entry) when its scheme is
    // http, https, file or about; false otherwise.
    Q_INVOKABLE bool loadStored(const QString &address);
    // The address field's entry: an address, else a search with the window's engine.
    Q_INVOKABLE void submit(const QString &text);
    Q_INVOKABLE void showFavorites();
    Q_INVOKABLE void back();
    Q_INVOKABLE void forward();
    Q_INVOKABLE void reload();
    Q_INVOKABLE void stop();
    // Rounded to a tenth and kept within 0.3 to 3; a value that is no number is ignored.
    Q_INVOKABLE void setZoom(double zoom);

    static Spring homeSpring() { return {0.26, 0.85}; }
    static Spring loadingSpring() { return {0.2, 1.0}; }
    static Spring progressSpring() { return {0.13, 1.0}; }
    // Tabs' zoom rule for a factor from outside: a finite number within 0.3 to 3, else 1.
    static double limitedZoom(double zoom);

Q_SIGNALS:
    void isHomeChanged();
    void addressChanged();
    void titleChanged();
    void displayTitleChanged();
    void progressChanged();
    void isLoadingChanged();
    void waitingForPageChanged();
    void showsFavoritesChanged();
    void canGoBackChanged();
    void canGoForwardChanged();
    void failedChanged();
    void zoomChanged();

private:
    // BrowserEngineDelegate: the engine calls these through its delegate.
    void engineDidChange(BrowserEngine &engine) override;
    void engineDidStartNavigation(BrowserEngine &engine) override;
    void engineDidFinishNavigation(BrowserEngine &engine) override;
    void engineDidFail(BrowserEngine &engine, const QString &message) override;
    BrowserEngine *enginePopup(BrowserEngine &engine, bool userGesture) override;
    void engineDidClose(BrowserEngine &engine) override;
    void engineDidStop(BrowserEngine &engine) override;
    void engineAsks(BrowserEngine &engine, PageQuestion question) override;
    void engineChoosesFiles(BrowserEngine &engine, FileChoice choice) override;

    bool engineIsLoading() const { return m_engineIsLoading; }
    bool keepFavorites() const { return m_keepFavorites; }
    QString failedText() const { return m_failed.value_or(QString()); }
    // Enters the loading state unless a navigation is pending already (a pop-up's tab uses it).
    void beginLoading();
    void setIsHome(bool value);
    void endLoading();
    // Answers the page's open question as refused and ends its file panel.
    void withdrawQuestions();
    void setAddress(const QString &value);
    void setTitle(const QString &value);
    void setProgress(double value);
    void setEngineIsLoading(bool value);
    void setWaitingForPage(bool value);
    void setKeepFavorites(bool value);
    void setCanGoBack(bool value);
    void setCanGoForward(bool value);
    void setFailed(const std::optional<QString> &value);
    // Runs a change and reports the derived values that it changed.
    template <typename Change>
    void changing(Change change);

    BrowserContext &m_context;
    QUuid m_id = QUuid::createUuid();
    std::unique_ptr<BrowserEngine> m_engine;
    std::optional<QUuid> m_privateSession;
    bool m_isHome = true;
    QString m_address;
    QString m_title;
    double m_progress = 0;
    bool m_engineIsLoading = false;
    bool m_waitingForPage = false;
    bool m_keepFavorites = false;
    bool m_canGoBack = false;
    bool m_canGoForward = false;
    std::optional<QString> m_failed;
    double m_zoom = 1;
    int m_navigationGeneration = 0;
    QPointer<ExplorerModel> m_owner;
    std::unique_ptr<ConfirmCenter> m_dialog;
    TabSnapshots *m_snapshots;
    // The page's file panel while it is open, and the window that shows it.
    std::optional<QUuid> m_filePanel;
    QPointer<ExplorerModel> m_filePanelOwner;
};
