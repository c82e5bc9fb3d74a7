/*
 * Turns a drag over the panel's list into its selection. The view reports the frames of its built
 * rows and the list's origin; each drag step shifts those frames by the origin, asks
 * FilePanelRules which rows the rectangle touches, and hands the panel the base plus those hits.
 * The base is taken at the first step and holds until end() clears the rectangle, so the next drag
 * starts afresh.
 */
#include "Model/FilePanel/PanelMarquee.h"

#include "Model/FilePanel/FilePanelRules.h"
#include "Model/FilePanel/FolderPickerPanel.h"

PanelMarquee::PanelMarquee(FolderPickerPanel &panel) : QObject(&panel), m_panel(panel) {}

void PanelMarquee::reportRowFrame(const QUrl &url, const QRectF &frame)
{
    m_rowFrames.insert(url, frame);
}

void PanelMarquee::withdrawRowFrame(const QUrl &url)
{
    m_rowFrames.remove(url);
}

void PanelMarquee::setListOrigin(const QPointF &origin)
{
    m_listOrigin = origin;
}

void PanelMarquee::drag(const QPointF &start, const QPointF &current, int modifiers)
{
    if (m_panel.m_mode.kind != FolderPickerMode::Kind::files)
        return;
    if (!m_rect) {
        m_base = (modifiers & Qt::ControlModifier) ? m_panel.m_selection.picked : QSet<QUrl>();
        m_panel.setRenaming(QUrl());
    }
    const QRectF rect = FilePanelRules::marqueeRect(start, current);
    m_rect = rect;
    m_last = rect;
    Q_EMIT changed();

    QHash<QUrl, QRectF> frames;
    frames.reserve(m_rowFrames.size());
    for (auto it = m_rowFrames.cbegin(); it != m_rowFrames.cend(); ++it)
        frames.insert(it.key(), it.value().translated(-m_listOrigin));
    const QList<QUrl> hits =
        FilePanelRules::marqueeHits(m_panel.shown(), frames, rect, m_panel.m_mode, m_panel.m_foldersToo);
    FilePanelRules::Selection next = m_panel.m_selection;
    // Starts from the base rather than from the previous step's result, so a row the rectangle has
    // left again drops out of the selection.
    next.picked = m_base;
    for (const QUrl &hit : hits)
        next.picked.insert(hit);
    if (!hits.isEmpty())
        next.selected = hits.constLast();
    m_panel.setSelection(next);
}

void PanelMarquee::end()
{
    if (!m_rect)
        return;
    m_rect.reset();
    Q_EMIT changed();
}

#include "moc_PanelMarquee.cpp"
