#pragma once

#include <ORVOChromium.h>

#include <QUrl>

#include <functional>
#include <memory>

class QQuickItem;

// A page the program holds from the moment a tab is made, though the engine library is opened
// only at the first start. Until it is attached to the engine's page it keeps what it is told
// (delegate, activity, zoom, an address) and answers as an empty page; attached, it passes every
// call on, and shows the engine's view inside its own item, which stays the same for its life.
// It is the engine page's delegate and passes the reports on, a pop-up's answer as the engine's
// page. Owns the engine's page. Main thread only.
class BridgedPage final : public ORVOChromiumPage, private ORVOChromiumPageDelegate
{
public:
    // finished runs each time the page's main frame finishes loading, gone when the page goes.
    BridgedPage(const QString &session, std::function<void()> finished, std::function<void(BridgedPage *)> gone);
    ~BridgedPage() override;

    QString session() const { return m_session; }
    bool isClosed() const { return m_closed; }
    // Takes the engine's page and hands it what this page was told.
    void attach(ORVOChromiumPage *enginePage);
    ORVOChromiumPage *enginePage() const { return m_engine.get(); }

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
    QQuickItem *view() const override { return m_frame.get(); }
    QUrl URL() const override;
    QString title() const override;
    double progress() const override;
    bool isLoading() const override;
    bool canGoBack() const override;
    bool canGoForward() const override;
    double zoom() const override;
    void setZoom(double zoom) override;

private:
    // ORVOChromiumPageDelegate
    void chromiumPageChanged() override;
    void chromiumNavigationStarted() override;
    void chromiumNavigationFinished() override;
    void chromiumNavigationFailed(const QString &error) override;
    ORVOChromiumPage *chromiumPopupWithUserGesture(bool userGesture) override;
    void chromiumPageClosed() override;
    void chromiumMenu(const QList<ORVOChromiumMenuItem> &menu, QPointF position,
                      std::function<void(qint64)> completion) override;
    void chromiumNavigationStopped() override;
    void chromiumDialog(ORVOChromiumDialogKind kind, const QString &message, const QString &defaultText,
                        std::function<void(bool accepted, const QString &text)> completion) override;
    void chromiumFileChooser(ORVOChromiumFileChooserMode mode, const QStringList &acceptedTypes,
                             const QString &suggestedName,
                             std::function<void(const QStringList &paths)> completion) override;

    QString m_session;
    std::function<void()> m_finished;
    std::function<void(BridgedPage *)> m_gone;
    std::unique_ptr<QQuickItem> m_frame;
    std::unique_ptr<ORVOChromiumPage> m_engine;
    ORVOChromiumPageDelegate *m_delegate = nullptr;
    QUrl m_pendingURL;
    bool m_active = true;
    double m_zoom = 1.0;
    bool m_closed = false;
};
