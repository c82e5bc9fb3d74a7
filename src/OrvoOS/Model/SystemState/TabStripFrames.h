#pragma once

#include "Model/SystemState/WindowKey.h"

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <utility>

class WindowTable;

// The frames Explorer windows report for tab drags, in desktop coordinates, by window; the table
// forgets a window's frames when the window closes.
class TabStripFrames : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    // Reads the windows' order and states from the table.
    explicit TabStripFrames(const WindowTable &table, QObject *parent = nullptr);

    std::optional<QRectF> tabStripFrame(const WindowKey &key) const;
    void setTabStripFrame(const WindowKey &key, const QRectF &frame);
    // The area of a strip's chips; a strip left with one tab has none: its lone chip moves the window.
    std::optional<QRectF> tabChipsArea(const WindowKey &key) const;
    void setTabChipsArea(const WindowKey &key, const QRectF &frame);
    void removeTabChipsArea(const WindowKey &key);

    // The front-most Explorer window other than excluded whose tab strip, grown 24 points up and
    // down, holds the point; with its strip as reported. Minimised windows are passed over.
    std::optional<std::pair<WindowKey, QRectF>> explorerStrip(const QPointF &point, const WindowKey &excluded) const;
    // {key, frame} of the strip under the point, or an empty map.
    Q_INVOKABLE QVariantMap explorerStrip(const QPointF &point, const QString &excluded) const;

private:
    friend class WindowTable;
    void forget(const WindowKey &key);
    void clear();

    const WindowTable &m_table;
    QHash<WindowKey, QRectF> m_tabStripFrames;
    QHash<WindowKey, QRectF> m_tabChipsArea;
};
