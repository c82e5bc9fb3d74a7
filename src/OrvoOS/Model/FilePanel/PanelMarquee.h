#pragma once

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

class FolderPickerPanel;

// The marquee of a file panel in mode files: a drag over its list selects the rows it touches,
// added to the selection held at its start when Ctrl is down. It knows where the list has built
// its rows: their frames in the list's content coordinates and where the visible part lies in
// them; together they place each built row in the list's own coordinates.
class PanelMarquee : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of a file panel")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // The marquee's rectangle in the list's coordinates; kept where it was after the drag ends.
    Q_PROPERTY(QRectF last READ last NOTIFY changed)

public:
    explicit PanelMarquee(FolderPickerPanel &panel);

    bool shown() const { return m_rect.has_value(); }
    QRectF last() const { return m_last; }

    Q_INVOKABLE void reportRowFrame(const QUrl &url, const QRectF &frame);
    Q_INVOKABLE void withdrawRowFrame(const QUrl &url);
    Q_INVOKABLE void setListOrigin(const QPointF &origin);
    // A drag in the list's coordinates from start to current, with the keys held (Qt modifiers).
    Q_INVOKABLE void drag(const QPointF &start, const QPointF &current, int modifiers = 0);
    Q_INVOKABLE void end();

Q_SIGNALS:
    void changed();

private:
    FolderPickerPanel &m_panel;
    QHash<QUrl, QRectF> m_rowFrames;
    QPointF m_listOrigin;
    std::optional<QRectF> m_rect;
    QRectF m_last;
    QSet<QUrl> m_base;
};
