#pragma once

#include "Kit/NativeViewport/NativeViewport.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

class BrowserTab;

Q_MOC_INCLUDE("Model/Browser/BrowserTab.h")

// Hosts the live page of one tab in the page area. The page item belongs to the tab's engine: the
// host moves it in when made for the tab and lets it go when the tab changes or the host goes,
// and otherwise only fades and hides it, so the engine keeps its page. Alpha and the hidden flag
// are written only when they change, and the page is laid out anew only as it is revealed.
class WebViewHost : public NativeViewport
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(BrowserTab *tab READ tab WRITE setTab NOTIFY tabChanged)
    // Something is drawn in the page's place (the start page, a preview): the page is transparent
    // and hidden.
    Q_PROPERTY(bool obscured READ obscured WRITE setObscured NOTIFY obscuredChanged)
    // The window cannot be seen: the page is hidden.
    Q_PROPERTY(bool hidden READ hidden WRITE setHidden NOTIFY hiddenChanged)

public:
    explicit WebViewHost(QQuickItem *parent = nullptr);
    ~WebViewHost() override;

    BrowserTab *tab() const { return m_tab; }
    void setTab(BrowserTab *tab);
    bool obscured() const { return m_obscured; }
    void setObscured(bool value);
    bool hidden() const { return m_hidden; }
    void setHidden(bool value);

Q_SIGNALS:
    void tabChanged();
    void obscuredChanged();
    void hiddenChanged();

protected:
    void componentComplete() override;

private:
    void apply();
    void dismantle();

    QPointer<BrowserTab> m_tab;
    bool m_obscured = false;
    bool m_hidden = false;
};
