#pragma once

#include "Core/Clock/Clock.h"
#include "Core/Qml/EngineServices.h"
#include "Model/Menus/MenuItem.h"
#include "Model/SystemState/WindowKey.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

class BrowserServices;
class BrowserTab;
class ExplorerModel;
class SystemState;

Q_MOC_INCLUDE("Model/Browser/BrowserTab.h")
Q_MOC_INCLUDE("Model/Browser/ExplorerModel.h")
Q_MOC_INCLUDE("Model/SystemState/SystemState.h")

// The tab strip of one browser window: the shared chip width, the order the chips show in, the
// geometry it reports to the system (its frame, and the chips' area that tells a tab drag from a
// window drag), and dragging a chip: along the strip to reorder, or out of it into a window of its
// own. Drag points are in screen coordinates; x positions the view reads count from the strip's
// leading edge. Timed steps run on the engine's clock.
class TabStripController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SystemState *system READ system WRITE setSystem NOTIFY systemChanged)
    Q_PROPERTY(ExplorerModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString windowKey READ windowKey WRITE setWindowKey NOTIFY windowKeyChanged)
    Q_PROPERTY(double leadingInset READ leadingInset WRITE setLeadingInset NOTIFY layoutChanged)
    Q_PROPERTY(double chipWidth READ chipWidth NOTIFY layoutChanged)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    // Where the new-tab button starts, after the last chip and its gap.
    Q_PROPERTY(double rowEnd READ rowEnd NOTIFY layoutChanged)
    // Bumped whenever any chip's place in the row may have changed.
    Q_PROPERTY(int orderRevision READ orderRevision NOTIFY orderChanged)
    // The id of the dragged tab; empty while no tab is dragged.
    Q_PROPERTY(QString dragging READ dragging NOTIFY dragChanged)
    Q_PROPERTY(bool outside READ outside NOTIFY dragChanged)
    // The dragged chip glides into its slot before the order is committed.
    Q_PROPERTY(bool settling READ settling NOTIFY dragChanged)
    // The chip under the pointer while a drag is inside, and its centre from the leading edge.
    Q_PROPERTY(BrowserTab *floatingTab READ floatingTab NOTIFY dragChanged)
    Q_PROPERTY(double floatingCenter READ floatingCenter NOTIFY dragChanged)

public:
    explicit TabStripController(QObject *parent = nullptr);

    SystemState *system() const { return m_system; }
    void setSystem(SystemState *system);
    ExplorerModel *model() const { return m_model; }
    void setModel(ExplorerModel *model);
    QString windowKey() const { return m_windowKey; }
    void setWindowKey(const QString &key);
    double leadingInset() const { return m_leadingInset; }
    void setLeadingInset(double inset);

    double chipWidth() const;
    static double spacing();
    double rowEnd() const;
    int orderRevision() const { return m_orderRevision; }
    QString dragging() const;
    bool outside() const { return m_outside; }
    bool settling() const { return m_settling; }
    BrowserTab *floatingTab() const;
    double floatingCenter() const;
    int dragTarget() const { return m_dragTarget; }
    QRectF stripFrame() const;

    // The place of the tab's chip in the row as shown; -1 for a tab not in the window.
    Q_INVOKABLE int displayIndex(BrowserTab *tab) const;
    Q_INVOKABLE int slot(double x) const;
    // Whether tab is being dropped outside the strip: its chip, leaving the strip, still shows it
    // dragged out.
    Q_INVOKABLE bool isDroppingOutside(BrowserTab *tab) const;
    // The strip's frame in screen coordinates, when first shown and whenever it changes; written
    // to the system only when it moved or resized by more than half a point.
    Q_INVOKABLE void updateFrame(const QRectF &frame);
    void publishChipsArea();
    // The pointer moved past the drag distance with the chip of tab held, or ended there.
    Q_INVOKABLE void dragMoved(BrowserTab *tab, const QPointF &point);
    Q_INVOKABLE void dragEnded(BrowserTab *tab, const QPointF &point);
    // Whether a chip's drag gesture is live; a gesture that stops without an end settles the tab
    // into its last slot.
    Q_INVOKABLE void setDragActive(bool active);
    // The window's New Tab command.
    Q_INVOKABLE void newTab();
    Q_INVOKABLE MenuItems chipMenu(BrowserTab *tab);

Q_SIGNALS:
    void systemChanged();
    void modelChanged();
    void windowKeyChanged();
    void layoutChanged();
    void orderChanged();
    void dragChanged();

private:
    std::optional<WindowKey> key() const;
    int tabCount() const;
    void tabsChanged();
    // Stores the frame last reported once the strip knows its window.
    void publishFrame();
    void refreshOrder();
    void setOutside(bool outside);
    BrowserTab *tabWithId(const QUuid &id) const;
    void finishInside(BrowserTab *tab);
    void drop(BrowserTab *tab, const QPointF &point);
    ExplorerModel *mainModel();

    EngineService<Clock> m_clock;
    EngineService<BrowserServices> m_browser;
    QPointer<SystemState> m_system;
    QPointer<ExplorerModel> m_model;
    QString m_windowKey;
    double m_leadingInset = 0;
    std::optional<QRectF> m_frame;
    double m_stripWidth = 0;
    int m_orderRevision = 0;
    QList<BrowserTab *> m_shown;

    std::optional<QUuid> m_dragging;
    std::optional<QUuid> m_droppingOutside;
    QPointF m_dragPoint;
    bool m_outside = false;
    bool m_settling = false;
    std::optional<qint64> m_lastUpdateMs;
    int m_dragTarget = 0;
    bool m_dragActive = false;
};
