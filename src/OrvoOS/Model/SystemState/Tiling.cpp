/*
 * Places windows in tiles, takes them out again and switches full screen on and off. Each
 * operation reads a window's state from the table, changes its frame and remembered frames, and
 * hands the state back through putWindow. The frame spring is set before the frames change, so
 * whoever reacts to the new frame already finds the right one. The rectangles come from
 * WindowGeometry, and the forms taking strings only translate names before calling the typed ones.
 */
#include "Model/SystemState/WindowTiling.h"

#include "Model/SystemState/Overlays.h"
#include "Model/SystemState/Preferences.h"
#include "Model/SystemState/WindowTable.h"
#include "Core/Properties/AssignChanged.h"

// Tiling, snapping and full screen. A tiled window remembers its frame from before its first
// tiling (tiledFrom) until a drag takes it out of the tile; a full-screen window remembers the
// frame to return to (restoreFrame). File pickers keep their own size and are left alone.

namespace {
const Spring kTileSpring{0.33, 0.88};
const Spring kUntileSpring{0.22, 1.0};

bool isPicker(const WindowKey &key)
{
    return key.kind() == WindowKey::Kind::filePicker;
}

// The position in the list is cast to TileLayout, so the names must stay in the order of its
// enumerators.
std::optional<TileLayout> tileLayout(const QString &raw)
{
    static const QStringList names{QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("top"),
                                   QStringLiteral("bottom"), QStringLiteral("fill"), QStringLiteral("two"),
                                   QStringLiteral("three"), QStringLiteral("four")};
    const qsizetype index = names.indexOf(raw);
    return index < 0 ? std::nullopt : std::optional<TileLayout>(TileLayout(index));
}

std::optional<SnapZone> snapZoneNamed(const QString &raw)
{
    if (raw == u"full")
        return SnapZone::full;
    if (raw == u"left")
        return SnapZone::left;
    if (raw == u"right")
        return SnapZone::right;
    return std::nullopt;
}

// The smallest tile a window takes.
QSizeF tileMinimumSize(const WindowKey &key)
{
    if (key.kind() == WindowKey::Kind::app)
        return WindowGeometry::minimumSize(key.owner());
    return QSizeF(640, 420);
}
}

WindowTiling::WindowTiling(WindowTable &table, const Preferences &preferences, Overlays &overlays, QObject *parent)
    : QObject(parent)
    , m_table(table)
    , m_preferences(preferences)
    , m_overlays(overlays)
{
}

void WindowTiling::setFrameSpring(Spring spring)
{
    if (assignChanged(m_frameSpring, spring))
        Q_EMIT frameSpringChanged();
}

void WindowTiling::setSnapZone(std::optional<SnapZone> zone)
{
    if (assignChanged(m_snapZone, zone))
        Q_EMIT snapZoneChanged();
}

QString WindowTiling::snapZoneRaw() const
{
    if (!m_snapZone)
        return {};
    switch (*m_snapZone) {
    case SnapZone::full: return QStringLiteral("full");
    case SnapZone::left: return QStringLiteral("left");
    case SnapZone::right: return QStringLiteral("right");
    }
    return {};
}

// A name other than "full", "left" or "right" clears the zone.
void WindowTiling::setSnapZoneRaw(const QString &raw)
{
    setSnapZone(snapZoneNamed(raw));
}

// Fills the layout's frames with this window first and then the next windows from front to back.
// With too few windows the remaining frames stay empty: "three" with two open windows fills only
// the first two.
void WindowTiling::tile(const WindowKey &key, TileLayout layout)
{
    if (isPicker(key))
        return;
    const QRectF area = m_table.workArea();
    const bool margins = m_preferences.tileMargins();
    const QRectF tileArea = WindowGeometry::tileArea(area, margins);
    const QList<QRectF> frames = WindowGeometry::tileFrames(layout, area, margins);

    QList<WindowKey> paired{key};
    const QList<WindowKey> &order = m_table.zOrder();
    const QHash<WindowKey, WindowState> &windows = m_table.states();
    // The order is walked from its end, the front, so the most recently raised windows are paired
    // first. Pickers, minimised windows and the window itself are passed over.
    for (auto it = order.crbegin(); it != order.crend() && paired.size() < frames.size(); ++it) {
        const auto state = windows.constFind(*it);
        if (*it != key && !isPicker(*it) && state != windows.cend() && !state->isMinimized
            && !paired.contains(*it))
            paired.append(*it);
    }

    setFrameSpring(kTileSpring);
    for (qsizetype i = 0; i < paired.size(); ++i) {
        auto state = m_table.windowState(paired[i]);
        if (!state)
            continue;
        if (state->isFullScreen) {
            state->isFullScreen = false;
            // A frame remembered from an earlier tiling wins, since restoreFrame may then be just
            // a tile. Otherwise the frame from before full screen is kept, not the full-screen
            // one: a window 731 wide that was zoomed and then tiled still returns to 731.
            state->tiledFrom = state->tiledFrom ? state->tiledFrom : state->restoreFrame ? state->restoreFrame : state->frame;
            state->restoreFrame.reset();
        } else if (!state->tiledFrom) {
            // Set only on the first tiling, so going from left to right does not replace the
            // original frame with the left tile.
            state->tiledFrom = state->frame;
        }
        // A window whose minimum exceeds its tile is enlarged here, so it may overlap its
        // neighbour.
        state->frame = WindowGeometry::fitTile(frames[i], tileMinimumSize(paired[i]), tileArea);
        m_table.putWindow(paired[i], *state);
    }
    // Raised in reverse, so the tiled window ends up on top: for A, B, C the calls go C, B, A.
    for (auto it = paired.crbegin(); it != paired.crend(); ++it)
        m_table.bringToFront(*it);
}

// Restores the old size with the pointer at the same fraction of the width. With the pointer at
// 500, a fraction of 0.25 and an old width of 800, the left edge lands at 500 - 200 = 300. The
// vertical position stays that of the tile.
void WindowTiling::untile(const WindowKey &key, double pointerX, double fraction)
{
    auto state = m_table.windowState(key);
    if (!state || !state->tiledFrom)
        return;
    const QRectF before = *state->tiledFrom;
    state->frame = QRectF(pointerX - fraction * before.width(), state->frame.y(), before.width(), before.height());
    state->tiledFrom.reset();
    setFrameSpring(kUntileSpring);
    m_table.putWindow(key, *state);
}

// Uses the same geometry calls as tile and toggleZoom, so changes to either should be mirrored
// here.
QRectF WindowTiling::snapFrame(SnapZone zone) const
{
    switch (zone) {
    case SnapZone::full:
        return WindowGeometry::fullScreenFrame(m_table.desktopSize());
    case SnapZone::left:
        return WindowGeometry::tileFrames(TileLayout::left, m_table.workArea(), m_preferences.tileMargins()).first();
    case SnapZone::right:
        return WindowGeometry::tileFrames(TileLayout::right, m_table.workArea(), m_preferences.tileMargins()).first();
    }
    return {};
}

void WindowTiling::snap(const WindowKey &key, SnapZone zone)
{
    if (isPicker(key))
        return;
    switch (zone) {
    case SnapZone::left:
        tile(key, TileLayout::left);
        break;
    case SnapZone::right:
        tile(key, TileLayout::right);
        break;
    case SnapZone::full:
        // toggleZoom would leave full screen if called on a window already in it, so snapping to
        // full checks first.
        if (const auto state = m_table.windowState(key); state && !state->isFullScreen)
            toggleZoom(key);
        break;
    }
}

void WindowTiling::toggleZoom(const WindowKey &key)
{
    auto state = m_table.windowState(key);
    if (!state || isPicker(key))
        return;
    setFrameSpring(kTileSpring);
    if (state->isFullScreen) {
        // Without a remembered frame the window gets a fresh opening frame, staggered by the
        // number of windows in the table.
        state->frame = state->restoreFrame.value_or(
            WindowGeometry::initialFrame(key.owner(), m_table.workArea(), int(m_table.states().size())));
        state->restoreFrame.reset();
        state->isFullScreen = false;
        m_table.putWindow(key, *state);
    } else {
        // tiledFrom is left alone: a tiled window returns from full screen to its tile, and untile
        // can still give back the frame from before the tiling.
        state->restoreFrame = state->frame;
        state->frame = WindowGeometry::fullScreenFrame(m_table.desktopSize());
        state->isFullScreen = true;
        m_table.putWindow(key, *state);
        m_overlays.dismissOverlays();
    }
    m_table.bringToFront(key);
}

void WindowTiling::exitFullScreen()
{
    // The dereference relies on inFullScreen being true only when there is a front window.
    if (m_table.inFullScreen())
        toggleZoom(*m_table.frontWindow());
}

// Forms by name: unknown names change nothing.

void WindowTiling::tile(const QString &key, const QString &layout)
{
    const auto k = WindowKey::fromString(key);
    const auto l = tileLayout(layout);
    if (k && l)
        tile(*k, *l);
}

QRectF WindowTiling::snapFrame(const QString &zone) const
{
    const auto z = snapZoneNamed(zone);
    return z ? snapFrame(*z) : QRectF();
}

#include "moc_WindowTiling.cpp"
