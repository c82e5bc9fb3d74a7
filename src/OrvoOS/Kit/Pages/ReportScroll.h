#pragma once

#include "Kit/Pages/PageScroll.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

// Tells a page's PageScroll whether its scroll view is scrolled, and what it scrolls. The view binds
// `offset` to how far its content lies above the resting position, `onScreen` to its visibility and
// `content` to the scrolled content. A crossing of the 12-point line changes `scrolled` with the
// scroll spring; a view that comes on screen starts unscrolled, without animation, so a page that
// shares its state with the previous one does not inherit that page's bar, and hands the state its
// content.
class ReportScroll : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(PageScroll *pageScroll READ pageScroll WRITE setPageScroll NOTIFY pageScrollChanged)
    Q_PROPERTY(qreal offset READ offset WRITE setOffset NOTIFY offsetChanged)
    Q_PROPERTY(bool onScreen READ onScreen WRITE setOnScreen NOTIFY onScreenChanged)
    Q_PROPERTY(QQuickItem *content READ content WRITE setContent NOTIFY contentChanged)

public:
    explicit ReportScroll(QObject *parent = nullptr);

    PageScroll *pageScroll() const { return m_pageScroll; }
    void setPageScroll(PageScroll *pageScroll);
    qreal offset() const { return m_offset; }
    void setOffset(qreal offset);
    bool onScreen() const { return m_onScreen; }
    void setOnScreen(bool onScreen);
    QQuickItem *content() const { return m_content; }
    void setContent(QQuickItem *content);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void pageScrollChanged();
    void offsetChanged();
    void onScreenChanged();
    void contentChanged();

private:
    void cameOnScreen();
    void handContent();

    QPointer<PageScroll> m_pageScroll;
    QPointer<QQuickItem> m_content;
    qreal m_offset = 0;
    bool m_beyond = false;
    bool m_onScreen = true;
    bool m_complete = false;
};
