#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>

#include <vector>

// The areas from which a drag moves a file-panel window, collected from the views that report
// them, in the window's coordinates. Each report is keyed by its reporter and goes away with it.
// The list follows document order: a reporter that is an item comes in the order of the item tree
// (parents before children, siblings in declaration order), whatever the order of the reports.
class PanelDragAreas : public QObject
{
    Q_OBJECT

public:
    explicit PanelDragAreas(QObject *parent = nullptr);

    QList<QRectF> areas() const;
    // An empty rectangle withdraws the reporter's area.
    void setArea(QObject *reporter, const QRectF &area);
    bool contains(const QPointF &windowPoint) const;

Q_SIGNALS:
    void changed();

private:
    struct Report {
        QPointer<QObject> reporter;
        QRectF area;
    };
    std::vector<Report> m_reports;
};
