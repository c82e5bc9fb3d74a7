#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Whether a page's content is scrolled: true while it lies more than 12 points above its resting
// position. Pages share it through WindowEnvironment.pageScroll, so that a bar outside the scroll
// view (the sub-page bar) follows the page's scrolling too. Only ReportScroll changes it.
class PageScroll : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool scrolled READ scrolled NOTIFY scrolledChanged)
    // Whether the latest change came with the scroll spring; a view without an animation of its
    // own fades with that spring, and changes at once otherwise. It is updated before `scrolled`.
    Q_PROPERTY(bool animated READ animated NOTIFY animatedChanged)
    // The content of the page on screen, which the bars over it blur; null before a page shows.
    Q_PROPERTY(QQuickItem *content READ content NOTIFY contentChanged)

public:
    static constexpr qreal kThreshold = 12;

    explicit PageScroll(QObject *parent = nullptr);

    // offset: how far the content lies above its resting position (0 at rest).
    static bool isScrolled(qreal offset) { return offset > kThreshold; }

    bool scrolled() const { return m_scrolled; }
    bool animated() const { return m_animated; }
    void setScrolled(bool scrolled, bool animated);
    QQuickItem *content() const { return m_content; }
    void setContent(QQuickItem *content);

Q_SIGNALS:
    void scrolledChanged();
    void animatedChanged();
    void contentChanged();

private:
    bool m_scrolled = false;
    bool m_animated = false;
    QPointer<QQuickItem> m_content;
};
