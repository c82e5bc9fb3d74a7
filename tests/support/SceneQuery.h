#pragma once

#include <QList>
#include <QPoint>
#include <QRectF>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;
class QQuickItem;

// Reading a loaded scene in tests.
namespace SceneQuery {

// Lays out every positioner and view under item, so geometry can be read right after a change.
void polish(QQuickItem *item);
// The visible items under root with that object name, in tree order.
QList<QQuickItem *> visibleNamed(QQuickItem *root, const QString &name);
// The first of those whose "text" is exactly text; null when none is.
QQuickItem *visibleNamedText(QQuickItem *root, const QString &name, const QString &text);
// The first item below root in the object tree with that object name; null when there is none.
QQuickItem *firstNamed(const QObject *root, const char *name);
// Every item under root with that object name, shown or not, in tree order.
QList<QQuickItem *> named(QQuickItem *root, const QString &name);
// Every Text item under root whose text holds the fragment, shown or not, in tree order.
QList<QQuickItem *> textsHolding(QQuickItem *root, const QString &fragment);
// The "text" property of each item.
QStringList texts(const QList<QQuickItem *> &items);
// The item's centre in the window, where a click on it lands.
QPoint centreOf(const QQuickItem *item);
// Waits until the item stands still where it is shown and is drawn fully opaque, its ancestors
// included, so that a click lands on it and not where its entrance is passing; false when it never
// does within 30 s, or when the item is deleted meanwhile.
bool settled(QQuickItem *item);
// The same for whatever item find() answers, asked again at every look: a list that makes its rows
// again replaces the item without restarting the wait. The item's place in the scene once it
// settled; none when it never did.
std::optional<QRectF> settledPlace(const std::function<QQuickItem *()> &find);

} // namespace SceneQuery
