#pragma once

#include "Model/Browser/BrowserEngine.h"

#include <ORVOChromium.h>

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QUuid>

#include <memory>
#include <optional>

class BrowserEngines;
class ChromiumRuntime;
class PrivateSessions;

// The one kind of engine: it wraps one page of the engine library and is that page's delegate.
// Without an engine installation it still exists, shows an empty item and reports every load as
// failed, so the browser keeps working as an application.
class ChromiumEngine final : public QObject, public BrowserEngine, public ORVOChromiumPageDelegate
{
    Q_OBJECT

public:
    // What an engine needs of the rest of the system.
    struct Host
    {
        // Null when no installation loaded.
        ChromiumRuntime *runtime = nullptr;
        BrowserEngines *registry = nullptr;
        PrivateSessions *sessions = nullptr;
        std::function<bool()> blockPopups;
        // Runs the job when the paced preview queue gets to it.
        std::function<void(std::function<void()>)> schedulePreview;
        // Opens the system's context menu with the page's entries at a point of the host window's
        // scene; choosing an entry calls pick with its tag, and onDismiss runs when the menu
        // closes, chosen or not.
        std::function<void(const QList<ORVOChromiumMenuItem> &, QPointF, std::function<void(qint64)> pick,
                           std::function<void()> onDismiss)>
            showMenu;
    };

    ChromiumEngine(const Host &host, std::optional<QUuid> session, QObject *parent = nullptr);
    ~ChromiumEngine() override;

    std::optional<QUuid> session() const { return m_session; }
    ORVOChromiumPage *page() const { return m_page.get(); }
    // The engine whose page this is; null for a page no engine delegates.
    static ChromiumEngine *ofPage(ORVOChromiumPage *page);
    // Has the tab ask whether the page's download of that file may go on; no tab refuses it.
    void askToDownload(const QString &filename, std::function<void(bool allowed)> answer);

    // BrowserEngine
    QQuickItem *view() const override;
    BrowserEngineDelegate *delegate() const override { return m_delegate; }
    void setDelegate(BrowserEngineDelegate *delegate) override { m_delegate = delegate; }
    QUrl url() const override;
    QString title() const override;
    double progress() const override;
    bool isLoading() const override;
    bool canGoBack() const override;
    bool canGoForward() const override;
    double zoom() const override;
    void setZoom(double zoom) override;
    void load(const QUrl &url) override;
    void goBack() override;
    void goForward() override;
    void reload() override;
    void stopLoading() override;
    void setActive(bool active) override;
    void close() override;
    void snapshot(std::function<void(QImage)> completion) override;
    void find(const QString &text, bool backwards, std::function<void(bool)> completion) override;

    // ORVOChromiumPageDelegate
    void chromiumPageChanged() override;
    void chromiumNavigationStarted() override;
    void chromiumNavigationFinished() override;
    void chromiumNavigationFailed(const QString &error) override;
    void chromiumNavigationStopped() override;
    ORVOChromiumPage *chromiumPopupWithUserGesture(bool userGesture) override;
    void chromiumPageClosed() override;
    void chromiumMenu(const QList<ORVOChromiumMenuItem> &menu, QPointF position,
                      std::function<void(qint64)> completion) override;
    void chromiumDialog(ORVOChromiumDialogKind kind, const QString &message, const QString &defaultText,
                        std::function<void(bool accepted, const QString &text)> completion) override;
    void chromiumFileChooser(ORVOChromiumFileChooserMode mode, const QStringList &acceptedTypes,
                             const QString &suggestedName, std::function<void(const QStringList &paths)> completion) override;

    // The engine's menu as the system shows it: separators never lead, double or end a list, and
    // submenus left empty go.
    static QList<ORVOChromiumMenuItem> cleanedMenu(const QList<ORVOChromiumMenuItem> &menu);

private:
    Host m_host;
    std::optional<QUuid> m_session;
    std::unique_ptr<ORVOChromiumPage> m_page;
    std::unique_ptr<QQuickItem> m_blank;
    BrowserEngineDelegate *m_delegate = nullptr;
    double m_zoom = 1.0;
};
