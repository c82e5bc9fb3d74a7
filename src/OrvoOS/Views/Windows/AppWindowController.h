#pragma once

#include "Model/SystemState/SystemState.h"
#include "Model/SystemState/WindowKey.h"
#include "Model/SystemState/WindowState.h"
#include "Core/Clock/Clock.h"
#include "Core/Qml/EngineServices.h"
#include "Kit/WindowChrome/WindowChrome.h"
#include "Views/Windows/TitleBarSlots.h"
#include "Views/Windows/WindowAppearance.h"
#include "Views/Windows/WindowFrameGeometry.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The decisions of one window frame: which frame to draw, whether a press or a drag may move the
// window, where it snaps, how an edge drag resizes it. Every change to the window table goes
// through SystemState; a gesture in progress is only drawn on top of the stored frame until it
// ends. Points given to the gesture calls are screen coordinates (menu bar included).
class NoWindowDragAreas;
class WorkScheduler;

class AppWindowController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SystemState *system READ system WRITE setSystem NOTIFY systemChanged)
    Q_PROPERTY(QString windowKey READ windowKey WRITE setWindowKey NOTIFY windowKeyChanged)
    // Where file panels report the areas they can be dragged by.
    Q_PROPERTY(WindowChrome *chrome READ chrome WRITE setChrome NOTIFY chromeChanged)

    Q_PROPERTY(bool exists READ exists NOTIFY stateChanged)
    Q_PROPERTY(WindowState state READ state NOTIFY stateChanged)
    Q_PROPERTY(QRectF liveFrame READ liveFrame NOTIFY liveFrameChanged)
    Q_PROPERTY(QPointF dragOffset READ dragOffset NOTIFY dragOffsetChanged)
    Q_PROPERTY(bool isFocused READ isFocused NOTIFY isFocusedChanged)
    Q_PROPERTY(bool interacting READ interacting NOTIFY interactingChanged)
    Q_PROPERTY(bool isPicker READ isPicker NOTIFY windowKeyChanged)
    Q_PROPERTY(bool isAppWindow READ isAppWindow NOTIFY windowKeyChanged)
    // The app whose Dock icon the window folds into.
    Q_PROPERTY(QString dockApp READ dockApp NOTIFY windowKeyChanged)
    Q_PROPERTY(qreal titleBarHeight READ titleBarHeight NOTIFY windowKeyChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius NOTIFY stateChanged)
    Q_PROPERTY(bool resizable READ resizable NOTIFY stateChanged)
    // The resize handles' hit rectangles in window coordinates, in the order of the edges below.
    Q_PROPERTY(QList<QRectF> handleRects READ handleRects NOTIFY liveFrameChanged)
    // The Dock icon in window coordinates, and as a unit point of the window.
    Q_PROPERTY(QRectF dockIconRect READ dockIconRect NOTIFY dockChanged)
    Q_PROPERTY(QPointF dockAnchor READ dockAnchor NOTIFY dockChanged)
    // How the window appears, folds away and comes back, kept current with its frame and the Dock.
    Q_PROPERTY(WindowAppearance *appearance READ appearance CONSTANT)
    // The title-bar slot views' widths and the title-bar geometry handed to the content.
    Q_PROPERTY(TitleBarSlots *titleBar READ titleBar CONSTANT)

public:
    explicit AppWindowController(QObject *parent = nullptr);
    ~AppWindowController() override;

    SystemState *system() const { return m_system; }
    void setSystem(SystemState *system);
    QString windowKey() const { return m_key ? m_key->toString() : QString(); }
    void setWindowKey(const QString &key);
    WindowChrome *chrome() const { return m_chrome; }
    void setChrome(WindowChrome *chrome);

    bool exists() const { return m_exists; }
    WindowState state() const { return m_state; }
    QRectF liveFrame() const { return m_liveFrame; }
    QPointF dragOffset() const { return m_dragOffset; }
    bool isFocused() const { return m_focused; }
    bool interacting() const { return m_dragging || m_resize.has_value(); }
    bool isPicker() const { return m_key && m_key->kind() == WindowKey::Kind::filePicker; }
    bool isAppWindow() const { return m_key && m_key->kind() == WindowKey::Kind::app; }
    QString dockApp() const;
    qreal titleBarHeight() const;
    qreal cornerRadius() const;
    bool resizable() const;
    QRectF dockIconRect() const;
    QPointF dockAnchor() const;
    WindowAppearance *appearance() const { return m_appearance; }
    TitleBarSlots *titleBar() const { return m_titleBar; }

    // The focused window is the front-most existing, unminimised one, and none while the desktop
    // itself has the focus.
    static std::optional<WindowKey> focusedWindow(const SystemState &system);

    Q_INVOKABLE bool isTitleBar(const QPointF &point) const;
    Q_INVOKABLE bool canDragWindow(const QPointF &point) const;

    // A title-bar drag: begin once it passed its threshold (returns whether the window follows),
    // then updates, then an end or a cancel.
    Q_INVOKABLE bool beginDrag(const QPointF &start);
    Q_INVOKABLE void updateDrag(const QPointF &start, const QPointF &current);
    Q_INVOKABLE void endDrag(const QPointF &start, const QPointF &current);
    Q_INVOKABLE void cancelDrag();
    Q_INVOKABLE void doubleClick(const QPointF &point);
    // Edge resizing by the index of the edge in the order left, right, top, bottom, topLeft,
    // topRight, bottomLeft, bottomRight.
    QList<QRectF> handleRects() const;
    Q_INVOKABLE void updateResize(int edge, const QSizeF &translation);
    Q_INVOKABLE void endResize(int edge, const QSizeF &translation);
    Q_INVOKABLE void cancelResize();
    Q_INVOKABLE void close();
    Q_INVOKABLE void minimize();
    Q_INVOKABLE void toggleZoom();
    // A layout by its name (left, right, top, bottom, fill, two, three, four).
    Q_INVOKABLE void tile(const QString &layout);

Q_SIGNALS:
    void systemChanged();
    void windowKeyChanged();
    void chromeChanged();
    void stateChanged();
    void liveFrameChanged();
    void dragOffsetChanged();
    void isFocusedChanged();
    void interactingChanged();
    void dockChanged();

private:
    void reload();
    void updateFocus();
    void updateLiveFrame();
    void setDragOffset(const QPointF &offset);
    void setDragging(bool dragging);
    void setResize(const std::optional<std::pair<ResizeEdge, QSizeF>> &resize);
    void commitMove(const QSizeF &translation);
    void clearSnapZone();
    void reportInteraction(bool interacting);
    void updateAppearance();

    EngineService<Clock> m_clock;
    EngineService<WorkScheduler> m_scheduler;
    // Looked up from const hit tests.
    mutable EngineService<NoWindowDragAreas> m_noDragAreas;
    QPointer<SystemState> m_system;
    QPointer<WindowChrome> m_chrome;
    std::optional<WindowKey> m_key;
    bool m_exists = false;
    WindowState m_state;
    QRectF m_liveFrame;
    bool m_focused = false;
    // The live drag is drawn as an offset; pending is what still has to be committed.
    bool m_dragging = false;
    bool m_dragAccepted = false;
    QPointF m_dragOffset;
    std::optional<QSizeF> m_pending;
    Scheduled m_fallback;
    std::optional<std::pair<ResizeEdge, QSizeF>> m_resize;
    bool m_reportedInteraction = false;
    WindowAppearance *m_appearance;
    TitleBarSlots *m_titleBar;
};
