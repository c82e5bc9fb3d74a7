/*
 * Keeps one rectangle per item registered with the window's chrome. componentComplete() sets up
 * the frame reporter and the environment's signal, followChrome() switches to the current chrome
 * and its space, and report() sends the frame or, through withdraw(), an empty rectangle. Changes
 * of frame, visibility, chrome and space all end in report().
 */
#include "Kit/PanelDrag/PanelDragArea.h"

#include "Kit/Frames/FrameReporter.h"
#include "Kit/WindowChrome/WindowEnvironment.h"

#include <QtQml/qqml.h>

PanelDragArea::PanelDragArea(QQuickItem *parent) : QQuickItem(parent) {}

void PanelDragArea::componentComplete()
{
    QQuickItem::componentComplete();
    // Must exist before followChrome() runs, which uses it unchecked.
    m_frame = new FrameReporter(this);
    connect(m_frame, &FrameReporter::frameChanged, this, &PanelDragArea::report);
    auto *environment = qobject_cast<WindowEnvironment *>(qmlAttachedPropertiesObject<WindowEnvironment>(this));
    connect(environment, &WindowEnvironment::windowChromeChanged, this, &PanelDragArea::followChrome);
    followChrome();
}

void PanelDragArea::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    // Visibility can change while the item is still being created, before there is a frame
    // reporter to read.
    if (isComponentComplete() && change == ItemVisibleHasChanged)
        report();
}

void PanelDragArea::followChrome()
{
    WindowEnvironment *environment = WindowEnvironment::of(this);
    WindowChrome *chrome = environment ? environment->windowChrome() : nullptr;
    if (chrome != m_chrome) {
        // Comes before m_chrome is replaced, so that the empty rectangle reaches the old chrome
        // rather than the new one.
        withdraw();
        if (m_chrome)
            disconnect(m_chrome, nullptr, this, nullptr);
        m_chrome = chrome;
        if (chrome)
            connect(chrome, &WindowChrome::spaceChanged, this, &PanelDragArea::followChrome);
    }
    m_frame->setSpace(chrome ? chrome->space() : nullptr);
    report();
}

void PanelDragArea::report()
{
    QQuickItem *space = m_chrome ? m_chrome->space() : nullptr;
    // A frame has meaning to the chrome just while the item shows and lies inside the space it is
    // measured in.
    if (!space || !isVisible() || !space->isAncestorOf(this)) {
        withdraw();
        return;
    }
    m_chrome->setPanelDragArea(this, m_frame->frame());
}

void PanelDragArea::withdraw()
{
    if (m_chrome)
        m_chrome->setPanelDragArea(this, QRectF());
}

#include "moc_PanelDragArea.cpp"
