#pragma once

#include "Kit/WindowChrome/PanelDragAreas.h"

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QRectF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

// One per window, owned by the window frame for the window's life. The content reports upwards
// through it: where it wants the title-bar switcher centred, which views go into the title bar's
// switcher and trailing slots, (file panels) the areas from which the window can be dragged,
// whether it covers the whole window with opaque pixels, and which of its items change every frame.
// Each report is keyed by the object that made it, so a report goes away with its reporter.
class WindowChrome : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Horizontal centre wanted for the switcher, in window coordinates; undefined when none.
    Q_PROPERTY(QVariant switchCentre READ switchCentreValue WRITE setSwitchCentreValue NOTIFY switchCentreChanged)
    // The last switcher or trailing view reported by a live reporter; null when none.
    Q_PROPERTY(QQmlComponent *switcher READ switcher NOTIFY switcherChanged)
    Q_PROPERTY(QQmlComponent *trailing READ trailing NOTIFY trailingChanged)
    Q_PROPERTY(QList<QRectF> panelDragAreas READ panelDragAreas NOTIFY panelDragAreasChanged)
    // The item whose coordinates are the window's own (origin at its top-left corner); content
    // measures its positions against it.
    Q_PROPERTY(QQuickItem *space READ space WRITE setSpace NOTIFY spaceChanged)
    // True while a live reporter says its content hides the whole window: the window then draws
    // nothing under it that nobody would see.
    Q_PROPERTY(bool covered READ covered NOTIFY coveredChanged)
    // The content's items whose pictures change every frame while they are reported: the window
    // then draws its content straight rather than through a picture of it redrawn every frame.
    Q_PROPERTY(QVariantList movingItems READ movingItems NOTIFY movingItemsChanged)

public:
    explicit WindowChrome(QObject *parent = nullptr);

    std::optional<qreal> switchCentre() const { return m_switchCentre; }
    void setSwitchCentre(std::optional<qreal> centre);
    QVariant switchCentreValue() const;
    void setSwitchCentreValue(const QVariant &value);

    QQmlComponent *switcher() const;
    QQmlComponent *trailing() const;
    // A null component withdraws the reporter's view; the last non-null report wins.
    Q_INVOKABLE void setSwitcher(QObject *reporter, QQmlComponent *component);
    Q_INVOKABLE void setTrailing(QObject *reporter, QQmlComponent *component);

    // In document order (see PanelDragAreas).
    QList<QRectF> panelDragAreas() const { return m_dragAreas.areas(); }
    // An empty rectangle withdraws the reporter's area. Areas are in window coordinates.
    Q_INVOKABLE void setPanelDragArea(QObject *reporter, const QRectF &area) { m_dragAreas.setArea(reporter, area); }
    Q_INVOKABLE bool panelDragAreaContains(const QPointF &windowPoint) const { return m_dragAreas.contains(windowPoint); }

    QQuickItem *space() const { return m_space; }
    void setSpace(QQuickItem *space);

    bool covered() const;
    Q_INVOKABLE void setCovering(QObject *reporter, bool covers);

    QVariantList movingItems() const;
    // An item that goes away stops moving.
    Q_INVOKABLE void setMoving(QQuickItem *item, bool moving);

Q_SIGNALS:
    void switchCentreChanged();
    void switcherChanged();
    void trailingChanged();
    void panelDragAreasChanged();
    void spaceChanged();
    void coveredChanged();
    void movingItemsChanged();

private:
    struct Report {
        QPointer<QObject> reporter;
        QPointer<QQmlComponent> component;
    };
    void setReport(std::vector<Report> &reports, QObject *reporter, QQmlComponent *component,
                   void (WindowChrome::*changed)());
    static QQmlComponent *lastComponent(const std::vector<Report> &reports);
    void dropGoneCoverers();
    void dropGoneMovers();

    QPointer<QQuickItem> m_space;
    std::optional<qreal> m_switchCentre;
    std::vector<Report> m_switchers;
    std::vector<Report> m_trailings;
    std::vector<QPointer<QObject>> m_coverers;
    std::vector<QPointer<QQuickItem>> m_movers;
    PanelDragAreas m_dragAreas;
};
