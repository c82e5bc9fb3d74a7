/*
 * Routes an Escape that nothing took to a single PanelEscape of the window. Each PanelEscape
 * registers with its window's router when it enters a scene and leaves it on a window change or
 * its own destruction. The router filters the events of the window's content item and finds the
 * front-most target by comparing the item trees pairwise.
 */
#include "Kit/Controls/PanelEscape.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace {

// The chain from the scene's root down to the item.
QList<const QQuickItem *> ancestry(const QQuickItem *item)
{
    QList<const QQuickItem *> chain;
    for (; item; item = item->parentItem())
        chain.prepend(item);
    return chain;
}

} // namespace

PanelEscape::PanelEscape(QQuickItem *parent) : QQuickItem(parent)
{
}

PanelEscape::~PanelEscape()
{
    enterWindow(nullptr);
}

bool PanelEscape::isInFront(const QQuickItem *a, const QQuickItem *b)
{
    const QList<const QQuickItem *> left = ancestry(a);
    const QList<const QQuickItem *> right = ancestry(b);
    // Walks down to where the two chains part: for root, A, B against root, A, C, depth ends at 2,
    // and B and C are the siblings to compare.
    qsizetype depth = 0;
    while (depth < left.size() && depth < right.size() && left[depth] == right[depth])
        ++depth;
    // One holds the other: children are drawn over their parent.
    if (depth == left.size() || depth == right.size())
        return left.size() > right.size();
    // Without a common root there is no order between the items, and left[depth - 1] below would
    // be out of range.
    if (depth == 0)
        return false;
    const QQuickItem *mine = left[depth];
    const QQuickItem *theirs = right[depth];
    if (mine->z() != theirs->z())
        return mine->z() > theirs->z();
    const QList<QQuickItem *> siblings = left[depth - 1]->childItems();
    return siblings.indexOf(mine) > siblings.indexOf(theirs);
}

void PanelEscape::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange)
        enterWindow(data.window);
}

void PanelEscape::enterWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        PanelEscapeRouter::of(m_window)->remove(this);
    m_window = window;
    if (window)
        PanelEscapeRouter::of(window)->add(this);
}

PanelEscapeRouter::PanelEscapeRouter(QQuickWindow *window) : QObject(window)
{
    window->contentItem()->installEventFilter(this);
}

PanelEscapeRouter *PanelEscapeRouter::of(QQuickWindow *window)
{
    if (auto *router = window->findChild<PanelEscapeRouter *>(QString(), Qt::FindDirectChildrenOnly))
        return router;
    // The window becomes the parent, so it owns the router, and the lookup above finds it from
    // then on.
    return new PanelEscapeRouter(window);
}

void PanelEscapeRouter::add(PanelEscape *target)
{
    if (!m_targets.contains(target))
        m_targets.append(target);
}

void PanelEscapeRouter::remove(PanelEscape *target)
{
    m_targets.removeAll(target);
}

PanelEscape *PanelEscapeRouter::front() const
{
    PanelEscape *front = nullptr;
    for (const QPointer<PanelEscape> &target : m_targets) {
        // Hidden and disabled targets are passed over, so the key goes to the next one behind
        // them.
        if (!target || !target->isVisible() || !target->isEnabled())
            continue;
        if (!front || PanelEscape::isInFront(target, front))
            front = target;
    }
    return front;
}

// The root item sees a key only when the focused item and every item above it left it alone.
bool PanelEscapeRouter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad flag is masked out, so it does not count as a modifier; returning false lets the
    // key travel on.
    if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    PanelEscape *target = front();
    if (!target)
        return false;
    event->accept();
    Q_EMIT target->pressed();
    return true;
}

#include "moc_PanelEscape.cpp"
