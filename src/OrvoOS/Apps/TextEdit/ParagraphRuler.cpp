/*
 * Draws an inch scale with the current paragraph's indents and tab stops, and lets them be
 * dragged. The positions come from markers(), which both paint() and the hit test in
 * mousePressEvent() use, so what is drawn is what can be grabbed. During a drag the kind and
 * pointer position are kept here and the paragraph is left alone; the release sends one change to
 * the controller. The controller's formatRefreshed signal then causes a repaint from its own
 * values.
 */
#include "Apps/TextEdit/ParagraphRuler.h"

#include "Model/TextEdit/RichTextController.h"
#include "Model/TextEdit/RichTextDocument.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// Tab stops are numbered after the three indents, so kind 4 is the paragraph's tab at index 1. The
// release handler subtracts this again to find the tab.
constexpr int kFirstTab = 3;
// The furthest a press may be from a marker, horizontally, and still take hold of it.
constexpr double kGrab = 5;

// Points down: the tip is at tipY and the base, 9 wide, lies height above it, as y grows
// downwards.
QPainterPath triangle(double x, double tipY, double height)
{
    QPainterPath path;
    path.moveTo(x, tipY);
    path.lineTo(x - 4.5, tipY - height);
    path.lineTo(x + 4.5, tipY - height);
    path.closeSubpath();
    return path;
}

} // namespace

ParagraphRuler::ParagraphRuler(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    // A QQuickItem accepts no mouse buttons by default, and without this the press handler would
    // not be called.
    setAcceptedMouseButtons(Qt::LeftButton);
}

RichTextController *ParagraphRuler::controller() const
{
    return m_controller;
}

void ParagraphRuler::setController(RichTextController *controller)
{
    if (m_controller == controller)
        return;
    // The old controller's connection goes first; otherwise it would keep repainting a ruler that
    // no longer shows it.
    disconnect(m_refresh);
    m_controller = controller;
    if (controller)
        m_refresh = connect(controller, &RichTextController::formatRefreshed, this, [this] { update(); });
    Q_EMIT controllerChanged();
    update();
}

void ParagraphRuler::setDark(bool dark)
{
    if (m_dark == dark)
        return;
    m_dark = dark;
    Q_EMIT darkChanged();
    update();
}

void ParagraphRuler::setInset(double inset)
{
    if (qFuzzyCompare(m_inset, inset))
        return;
    m_inset = inset;
    Q_EMIT insetChanged();
    update();
}

QList<ParagraphRuler::Marker> ParagraphRuler::markers() const
{
    if (!m_controller)
        return {};
    const RichTextController::Paragraph paragraph = m_controller->paragraph();
    // The first line is relative to the left indent, and the right indent is measured inwards from
    // the far inset. With inset 20, width 400, left 30, first line -10 and right 30, the markers
    // stand at 50, 40 and 350.
    QList<Marker> list = {{0, m_inset + paragraph.left},
                          {1, m_inset + paragraph.left + paragraph.firstLine},
                          {2, width() - m_inset - paragraph.right}};
    for (qsizetype i = 0; i < paragraph.tabs.size(); ++i)
        list.append({kFirstTab + int(i), m_inset + paragraph.tabs.at(i)});
    // The dragged marker follows the pointer, since the controller still reports the old position
    // until release.
    if (m_dragged) {
        for (Marker &marker : list) {
            if (marker.kind == *m_dragged)
                marker.x = m_dragX;
        }
    }
    return list;
}

void ParagraphRuler::paint(QPainter *painter)
{
    const QColor ink = m_dark ? QColor(255, 255, 255, 150) : QColor(0, 0, 0, 150);
    const QColor faint = m_dark ? QColor(255, 255, 255, 60) : QColor(0, 0, 0, 50);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(faint, 1));
    painter->drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));

    // A tick every quarter inch, taller at each half inch, numbered at each inch: inches of the
    // scale the text's points are drawn at, so an indent of an inch sits on the 1.
    QFont font = painter->font();
    font.setPixelSize(8);
    painter->setFont(font);
    // An inch is 72 points, so a quarter is 18. At one pixel per point, the tick for quarter 4
    // stands 72 right of the inset and is labelled 1.
    const double quarterInch = 18 * RichTextDocument::pixelsPerPoint();
    // Passing the right edge is the sole way out, so the step has to be positive.
    for (int quarter = 0;; ++quarter) {
        const double x = m_inset + quarter * quarterInch;
        if (x > width())
            break;
        const double tick = quarter % 4 == 0 ? 7 : quarter % 2 == 0 ? 5 : 3;
        painter->setPen(QPen(faint, 1));
        painter->drawLine(QPointF(x, height() - tick), QPointF(x, height()));
        if (quarter % 4 == 0 && quarter > 0) {
            painter->setPen(ink);
            painter->drawText(QPointF(x + 2, height() - 8), QString::number(quarter / 4));
        }
    }

    painter->setPen(Qt::NoPen);
    painter->setBrush(ink);
    for (const Marker &marker : markers()) {
        switch (marker.kind) {
        // Moved down by 5, the tip ends 1 above the bottom edge: on a ruler 24 high the triangle
        // spans 18 to 23. The first-line marker below spans 1 to 6, which leaves room for both at
        // the same x.
        case 0: painter->drawPath(triangle(marker.x, height() - 6, 5).translated(0, 5)); break;
        case 1: painter->drawPath(triangle(marker.x, 6, 5)); break;
        case 2: painter->drawPath(triangle(marker.x, height() - 6, 5).translated(0, 5)); break;
        default:
            painter->drawRect(QRectF(marker.x - 0.75, height() - 9, 1.5, 7));
            painter->drawRect(QRectF(marker.x, height() - 3.5, 5, 1.5));
            break;
        }
    }
}

void ParagraphRuler::mousePressEvent(QMouseEvent *event)
{
    const double x = event->position().x();
    std::optional<int> nearest;
    // Starts as the grab limit and shrinks to the best match so far. An equal distance also wins,
    // so a tab stop, coming later in the list, is taken over an indent at the same x.
    double distance = kGrab;
    for (const Marker &marker : markers()) {
        const double d = std::abs(marker.x - x);
        // The first-line marker sits over the left one: the half a click falls in decides.
        const bool indentOfLine = marker.kind == 0 || marker.kind == 1;
        // On a ruler 24 high, a press at y 8 can take the first-line marker but not the left one,
        // and at y 16 the reverse. Other markers answer in both halves.
        const bool matchesHalf = !indentOfLine || (marker.kind == 1) == (event->position().y() < height() / 2);
        if (d <= distance && matchesHalf) {
            distance = d;
            nearest = marker.kind;
        }
    }
    // Ignoring the press lets items underneath have it, and this ruler gets no drag from it.
    if (!nearest) {
        event->ignore();
        return;
    }
    m_dragged = nearest;
    m_dragX = x;
    update();
}

void ParagraphRuler::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragged)
        return;
    m_dragX = event->position().x();
    update();
}

void ParagraphRuler::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragged || !m_controller)
        return;
    // Copied before the drag is cleared; once cleared, markers() goes back to the controller's
    // positions.
    const int kind = *m_dragged;
    m_dragged.reset();
    const double x = event->position().x();
    using Indent = RichTextController::Indent;
    switch (kind) {
    // Turns x back into a distance from the inset. The first-line position is sent from the inset
    // too, not as the offset from the left indent that markers() reads.
    case 0: m_controller->setIndent(Indent::left, x - m_inset); break;
    case 1: m_controller->setIndent(Indent::firstLine, x - m_inset); break;
    case 2: m_controller->setIndent(Indent::right, width() - m_inset - x); break;
    default: {
        // The pointer may stray up to 10 above or below the ruler and still move the tab; beyond
        // that, -1 is sent in place of a position.
        const bool off = event->position().y() > height() + 10 || event->position().y() < -10;
        m_controller->moveTab(kind - kFirstTab, off ? -1 : x - m_inset);
        break;
    }
    }
    update();
}

#include "moc_ParagraphRuler.cpp"
