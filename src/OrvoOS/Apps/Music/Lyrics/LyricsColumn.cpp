#include "Apps/Music/Lyrics/LyricsColumn.h"

#include "Core/Properties/AssignChanged.h"
#include "Model/Music/Lyrics/LyricsColumnLayout.h"

#include <QHash>
#include <QQmlProperty>

#include <algorithm>
#include <cmath>

LyricsColumn::LyricsColumn(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void LyricsColumn::setSpacing(double spacing)
{
    if (!assignChanged(m_spacing, spacing))
        return;
    Q_EMIT spacingChanged();
    relayout();
}

void LyricsColumn::setAnchor(double anchor)
{
    if (!assignChanged(m_anchor, anchor))
        return;
    Q_EMIT anchorChanged();
    relayout();
}

void LyricsColumn::setManual(double manual)
{
    if (!assignChanged(m_manual, manual))
        return;
    Q_EMIT manualChanged();
    relayout();
}

void LyricsColumn::setLineCount(int count)
{
    // updatePolish() sizes a list by this count, so a negative one becomes 0 first; going from 0
    // to -3 is then no change and emits nothing.
    if (!assignChanged(m_lineCount, std::max(count, 0)))
        return;
    Q_EMIT lineCountChanged();
    relayout();
}

void LyricsColumn::setStandInHeight(double height)
{
    if (!assignChanged(m_standInHeight, height))
        return;
    Q_EMIT standInHeightChanged();
    relayout();
}

void LyricsColumn::relayout()
{
    // Schedules updatePolish() rather than running the layout here, so several properties set
    // together cost one pass.
    polish();
}

void LyricsColumn::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemChildAddedChange) {
        QQuickItem *row = data.item;
        // Queued: a row's height settles in the window's polish pass, and a polish asked for there
        // runs at once, so thousands of rows would each lay the whole column out again.
        connect(row, &QQuickItem::implicitHeightChanged, this, &LyricsColumn::relayout, Qt::QueuedConnection);
        connect(row, &QQuickItem::visibleChanged, this, &LyricsColumn::relayout);
        const QMetaObject *meta = row->metaObject();
        // Notify signals found at run time are connected through QMetaMethod, and the slot is
        // looked up by its signature; relayout() must therefore stay a slot of this name without
        // arguments.
        const QMetaMethod relayoutSlot = metaObject()->method(metaObject()->indexOfSlot("relayout()"));
        for (const char *name : {"lyricsFocus", "lyricsOrder"}) {
            const int index = meta->indexOfProperty(name);
            if (index >= 0 && meta->property(index).hasNotifySignal())
                connect(row, meta->property(index).notifySignal(), this, relayoutSlot);
        }
        relayout();
    } else if (change == ItemChildRemovedChange) {
        disconnect(data.item, nullptr, this, nullptr);
        // Forgotten so that a row added later, even one at the same address, counts as unplaced
        // and has its y written.
        m_targets.remove(data.item);
        relayout();
    }
    QQuickItem::itemChange(change, data);
}

void LyricsColumn::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Rows are placed relative to the column, so a move without a change of size leaves them
    // right.
    if (newGeometry.size() != oldGeometry.size())
        relayout();
}

void LyricsColumn::updatePolish()
{
    struct Placed
    {
        QQuickItem *row;
        double order;
    };
    QList<Placed> rows;
    QList<bool> lineHasRow(m_lineCount, false);
    for (QQuickItem *child : childItems()) {
        // Only rows say their place; a Repeater among the children is none.
        const QVariant order = child->property("lyricsOrder");
        if (!child->isVisible() || !order.isValid())
            continue;
        const double place = order.toDouble();
        rows.append({child, place});
        if (place >= 0 && place < m_lineCount && place == std::floor(place))
            lineHasRow[qsizetype(place)] = true;
    }
    // Lines without a row stand in, in their place.
    for (int line = 0; line < m_lineCount; ++line) {
        if (!lineHasRow.at(line))
            rows.append({nullptr, double(line)});
    }
    // Children come in the order they were made; the rows say their place themselves.
    std::stable_sort(rows.begin(), rows.end(), [](const Placed &a, const Placed &b) { return a.order < b.order; });
    QList<double> heights;
    heights.reserve(rows.size());
    int focus = -1;
    for (const Placed &placed : std::as_const(rows)) {
        if (!placed.row) {
            heights.append(m_standInHeight);
            continue;
        }
        // The width is set before the height is read, because wrapped text changes its implicit
        // height with its width.
        placed.row->setWidth(width());
        if (focus < 0 && placed.row->property("lyricsFocus").toBool())
            focus = int(heights.size());
        heights.append(placed.row->implicitHeight());
    }
    const QList<double> tops = LyricsColumnLayout::tops(heights, focus, m_spacing, m_anchor, 0);
    QHash<QQuickItem *, double> targets;
    targets.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QQuickItem *row = rows[i].row;
        if (!row)
            continue;
        targets.insert(row, tops[i]);
        row->setX(0);
        // Only a row whose place changed is moved: a write starts the row's animation even
        // towards where it already is.
        const auto before = m_targets.constFind(row);
        if (before == m_targets.cend() || *before != tops[i])
            QQmlProperty::write(row, QStringLiteral("y"), tops[i]);
    }
    // Replacing the whole map also drops rows hidden in this pass, so they are written again when
    // they return.
    m_targets = std::move(targets);
    if (assignChanged(m_shift, LyricsColumnLayout::clampedShift(heights, focus, m_spacing, m_manual)))
        Q_EMIT shiftChanged();
}
