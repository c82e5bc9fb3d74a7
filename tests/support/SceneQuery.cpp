#include "SceneQuery.h"

#include <QQuickItem>

namespace SceneQuery {

void polish(QQuickItem *item)
{
    item->ensurePolished();
    for (QQuickItem *child : item->childItems())
        polish(child);
    item->ensurePolished();
}

QList<QQuickItem *> visibleNamed(QQuickItem *root, const QString &name)
{
    polish(root);
    QList<QQuickItem *> found;
    const auto walk = [&](auto &&self, QQuickItem *item) -> void {
        if (!item->isVisible())
            return;
        if (item->objectName() == name)
            found << item;
        for (QQuickItem *child : item->childItems())
            self(self, child);
    };
    walk(walk, root);
    return found;
}

QQuickItem *named(const QObject *root, const char *name)
{
    return root ? root->findChild<QQuickItem *>(QLatin1String(name)) : nullptr;
}

QStringList texts(const QList<QQuickItem *> &items)
{
    QStringList list;
    for (QQuickItem *item : items)
        list << item->property("text").toString();
    return list;
}

} // namespace SceneQuery
