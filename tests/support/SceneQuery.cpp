/*
 * Finds items in a Qt Quick scene, reads their text and place, and waits for them to come to rest.
 * The lookups by name or text share one depth-first walk of the visual tree, except firstNamed,
 * which searches the QObject tree instead. The two waits share lookedStill, whose memory between
 * looks is held by the caller.
 */
#include "SceneQuery.h"

#include <QPointer>
#include <QQuickItem>
#include <QTest>

namespace SceneQuery {

QPoint centreOf(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

void polish(QQuickItem *item)
{
    item->ensurePolished();
    for (QQuickItem *child : item->childItems())
        polish(child);
    // Laying out the children can change their sizes and so ask for this item's layout again; the
    // second pass brings it up to date.
    item->ensurePolished();
}

namespace {

// Collects the items that pass test, root itself included, each parent before its children.
template <typename Test>
QList<QQuickItem *> find(QQuickItem *root, bool visibleOnly, Test test)
{
    QList<QQuickItem *> found;
    // A lambda cannot name itself, so the walk is handed to itself as its first argument.
    const auto walk = [&](auto &&self, QQuickItem *item) -> void {
        // Leaving here skips the whole subtree; isVisible() is false for the children of a hidden
        // item anyway.
        if (visibleOnly && !item->isVisible())
            return;
        if (test(item))
            found << item;
        for (QQuickItem *child : item->childItems())
            self(self, child);
    };
    walk(walk, root);
    return found;
}

} // namespace

QQuickItem *firstNamed(const QObject *root, const char *name)
{
    return root ? root->findChild<QQuickItem *>(QLatin1String(name)) : nullptr;
}

QList<QQuickItem *> visibleNamed(QQuickItem *root, const QString &name)
{
    // Views may make their rows only when polished, so the layout comes before the walk.
    polish(root);
    return find(root, true, [&](QQuickItem *item) { return item->objectName() == name; });
}

QQuickItem *visibleNamedText(QQuickItem *root, const QString &name, const QString &text)
{
    for (QQuickItem *item : visibleNamed(root, name)) {
        if (item->property("text").toString() == text)
            return item;
    }
    return nullptr;
}

QList<QQuickItem *> named(QQuickItem *root, const QString &name)
{
    return find(root, false, [&](QQuickItem *item) { return item->objectName() == name; });
}

QList<QQuickItem *> textsHolding(QQuickItem *root, const QString &fragment)
{
    return find(root, false, [&](QQuickItem *item) {
        return item->inherits("QQuickText") && item->property("text").toString().contains(fragment);
    });
}

QStringList texts(const QList<QQuickItem *> &items)
{
    QStringList list;
    for (QQuickItem *item : items)
        list << item->property("text").toString();
    return list;
}

namespace {

// One look at an item that is to settle: true once three looks in a row have found it in the same
// place and fully opaque, its ancestors included.
bool lookedStill(QQuickItem *item, QRectF &last, int &still)
{
    qreal opacity = 1;
    for (const QQuickItem *i = item; i; i = i->parentItem())
        opacity *= i->opacity();
    const QRectF now = item->mapRectToScene(item->boundingRect());
    // Any move, resize or translucency starts the count again. An item at rest from the start
    // normally counts 0, 1, 2, 3 over four looks, since the first has only the empty starting
    // rectangle to compare with.
    still = now == last && opacity == 1 ? still + 1 : 0;
    last = now;
    return still >= 3;
}

constexpr int kSettleMs = 30000;

} // namespace

std::optional<QRectF> settledPlace(const std::function<QQuickItem *()> &find)
{
    QRectF last;
    int still = 0;
    const bool stood = QTest::qWaitFor([&] {
        QQuickItem *item = find();
        // A look that finds no item breaks the run; a replacement in the very same place carries
        // it on.
        if (!item)
            still = 0;
        return item && lookedStill(item, last, still);
    }, kSettleMs);
    return stood ? std::optional(last) : std::nullopt;
}

bool settled(QQuickItem *item)
{
    // A list may make its rows again while this waits; a row that goes never settles.
    const QPointer<QQuickItem> alive(item);
    QRectF last;
    int still = 0;
    // A deleted item ends the wait at once, and the return below turns that into false.
    const bool stood = QTest::qWaitFor([&] { return !alive || lookedStill(item, last, still); }, kSettleMs);
    return stood && alive;
}

} // namespace SceneQuery
