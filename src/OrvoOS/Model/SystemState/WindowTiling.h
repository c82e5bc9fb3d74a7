#pragma once

#include "Core/Motion/Spring.h"
#include "Model/SystemState/WindowKey.h"
#include "Model/SystemState/WindowLayouts.h"

#include <QObject>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class Overlays;
class Preferences;
class WindowTable;

// Tiling, snapping and full screen of the window table's windows, and the spring their frames move
// with. File pickers are never tiled, snapped or zoomed.
class WindowTiling : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

    // The screen edge under a dragged window; "" stands for no zone.
    Q_PROPERTY(QString snapZone READ snapZoneRaw WRITE setSnapZoneRaw NOTIFY snapZoneChanged)
    // The spring of the last tiling, snapping, full-screen or new-window change.
    Q_PROPERTY(Spring frameSpring READ frameSpring NOTIFY frameSpringChanged)

public:
    // Reads the tile margins from the preferences; entering full screen closes the overlays.
    WindowTiling(WindowTable &table, const Preferences &preferences, Overlays &overlays, QObject *parent = nullptr);

    std::optional<SnapZone> snapZone() const { return m_snapZone; }
    void setSnapZone(std::optional<SnapZone> zone);
    Spring frameSpring() const { return m_frameSpring; }
    void setFrameSpring(Spring spring);

    // Arranges the window, and for two, three and four its front-most neighbours (spring 0.33 / 0.88).
    void tile(const WindowKey &key, TileLayout layout);
    // By key string and layout name; unknown names change nothing.
    void tile(const QString &key, const QString &layout);
    // Gives a tiled window its size from before tiling under the pointer, grabbed at fraction of
    // its width (spring 0.22 / 1.0); nothing for a window that is not tiled.
    void untile(const WindowKey &key, double pointerX, double fraction);
    // left and right tile; full enters full screen.
    void snap(const WindowKey &key, SnapZone zone);
    // The frame a zone gives, for the snap preview.
    QRectF snapFrame(SnapZone zone) const;
    // A null rectangle for a name of no zone.
    Q_INVOKABLE QRectF snapFrame(const QString &zone) const;
    // Enters or leaves full screen (spring 0.33 / 0.88) and raises the window.
    void toggleZoom(const WindowKey &key);
    // Leaves full screen for the front-most window, when it is in full screen.
    Q_INVOKABLE void exitFullScreen();

Q_SIGNALS:
    void snapZoneChanged();
    void frameSpringChanged();

private:
    QString snapZoneRaw() const;
    void setSnapZoneRaw(const QString &raw);

    WindowTable &m_table;
    const Preferences &m_preferences;
    Overlays &m_overlays;
    std::optional<SnapZone> m_snapZone;
    Spring m_frameSpring{0.33, 0.88};
};
