#pragma once

#include "Kit/Pages/PageScroll.h"
#include "Kit/WindowChrome/TitleBarSpace.h"
#include "Kit/WindowChrome/WindowChrome.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <array>

// The values a window hands down to everything inside it, read as attached properties:
//   WindowEnvironment.windowKey      string form of the hosting window's key ("app:settings" outside any window)
//   WindowEnvironment.windowActive   whether that window is the focused one (true outside any window)
//   WindowEnvironment.titleBarSpace  the title-bar geometry (all zero outside any window)
//   WindowEnvironment.windowChrome   the window's chrome object (null outside any window)
//   WindowEnvironment.renderBudget   the window's render budget (undefined: unlimited)
//   WindowEnvironment.pageScroll     the scroll state of the enclosing page (null outside any page)
//   WindowEnvironment.underSubpageBar  whether the page lies under a sub-page bar (false)
// A value set on an item applies to it and to every item below it; an item that sets nothing reads
// the nearest ancestor's value, and follows it when it changes.
class WindowEnvironment : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("WindowEnvironment is an attached type")
    QML_ATTACHED(WindowEnvironment)
    Q_PROPERTY(QString windowKey READ windowKey WRITE setWindowKey NOTIFY windowKeyChanged)
    Q_PROPERTY(bool windowActive READ windowActive WRITE setWindowActive NOTIFY windowActiveChanged)
    Q_PROPERTY(TitleBarSpace titleBarSpace READ titleBarSpace WRITE setTitleBarSpace NOTIFY titleBarSpaceChanged)
    Q_PROPERTY(WindowChrome *windowChrome READ windowChrome WRITE setWindowChrome NOTIFY windowChromeChanged)
    Q_PROPERTY(QVariant renderBudget READ renderBudget WRITE setRenderBudget NOTIFY renderBudgetChanged)
    Q_PROPERTY(PageScroll *pageScroll READ pageScroll WRITE setPageScroll NOTIFY pageScrollChanged)
    Q_PROPERTY(bool underSubpageBar READ underSubpageBar WRITE setUnderSubpageBar NOTIFY underSubpageBarChanged)

public:
    explicit WindowEnvironment(QObject *owner);
    ~WindowEnvironment() override;

    static WindowEnvironment *qmlAttachedProperties(QObject *object);
    // The environment that applies to an object: its own attached one or the nearest ancestor's;
    // null when none exists (every value then has its default).
    static WindowEnvironment *of(const QObject *object);

    QString windowKey() const { return value(Key).toString(); }
    void setWindowKey(const QString &key) { setValue(Key, key); }
    bool windowActive() const { return value(Active).toBool(); }
    void setWindowActive(bool active) { setValue(Active, active); }
    TitleBarSpace titleBarSpace() const { return value(Space).value<TitleBarSpace>(); }
    void setTitleBarSpace(const TitleBarSpace &space) { setValue(Space, QVariant::fromValue(space)); }
    WindowChrome *windowChrome() const { return value(Chrome).value<WindowChrome *>(); }
    void setWindowChrome(WindowChrome *chrome);
    QVariant renderBudget() const { return value(Budget); }
    void setRenderBudget(const QVariant &budget) { setValue(Budget, budget); }
    PageScroll *pageScroll() const { return value(Scroll).value<PageScroll *>(); }
    void setPageScroll(PageScroll *scroll);
    bool underSubpageBar() const { return value(UnderBar).toBool(); }
    void setUnderSubpageBar(bool under) { setValue(UnderBar, under); }

Q_SIGNALS:
    void windowKeyChanged();
    void windowActiveChanged();
    void titleBarSpaceChanged();
    void windowChromeChanged();
    void renderBudgetChanged();
    void pageScrollChanged();
    void underSubpageBarChanged();

private:
    enum Field { Key, Active, Space, Chrome, Budget, Scroll, UnderBar, FieldCount };

    QVariant value(Field field) const;
    static QVariant defaultValue(Field field);
    void setValue(Field field, const QVariant &value);
    void setObjectValue(Field field, QObject *object, const QVariant &value, QMetaObject::Connection &gone);
    void changed(Field field);
    void resolveParent();
    void setParentEnvironment(WindowEnvironment *parent);
    void adoptDescendants(QList<QPointer<WindowEnvironment>> &pool);
    bool isAncestorOf(const QObject *object) const;

    QObject *m_owner;
    QPointer<WindowEnvironment> m_parent;
    QList<QPointer<WindowEnvironment>> m_children;
    std::array<QVariant, FieldCount> m_values;
    std::array<bool, FieldCount> m_explicit{};
    QMetaObject::Connection m_scrollGone;
    QMetaObject::Connection m_chromeGone;
};
