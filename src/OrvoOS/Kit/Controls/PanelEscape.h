#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The Escape key of a floating panel. Escape goes to the focused item first, as every key does;
// only an Escape that nothing took reaches the window's root item, and there the one router of
// the window hands it to the front-most shown and enabled PanelEscape, which emits `pressed`.
// Escape with a modifier presses nothing.
//
// Placed inside the panel's close button, it follows the button's visibility and enabled state.
class PanelEscape : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PanelEscape(QQuickItem *parent = nullptr);
    ~PanelEscape() override;

    // Whether a lies in front of b: drawn later, by z and then by order among siblings.
    static bool isInFront(const QQuickItem *a, const QQuickItem *b);

Q_SIGNALS:
    void pressed();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void enterWindow(QQuickWindow *window);

    QPointer<QQuickWindow> m_window;
};

// The window's part: one event filter on the root item, shared by every PanelEscape in the window.
class PanelEscapeRouter : public QObject
{
    Q_OBJECT

public:
    static PanelEscapeRouter *of(QQuickWindow *window);

    void add(PanelEscape *target);
    void remove(PanelEscape *target);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PanelEscapeRouter(QQuickWindow *window);

    PanelEscape *front() const;

    QList<QPointer<PanelEscape>> m_targets;
};
