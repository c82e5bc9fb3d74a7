#include "Model/SystemState/WindowTable.h"

#include "Model/SystemState/Overlays.h"
#include "Model/SystemState/Preferences.h"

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
}

QSizeF WindowTable::tileMinimumSize(const WindowKey &key)
{
    if (key.kind() == WindowKey::Kind::app)
        return WindowGeometry::minimumSize(key.owner());
    return QSizeF(640, 420);
}

void WindowTable::setFrameSpring(Spring spring)
{
    assign(m_frameSpring, spring, &WindowTable::frameSpringChanged);
}

void WindowTable::tile(const WindowKey &key, TileLayout layout)
{
    if (isPicker(key))
        return;
    const QRectF area = workArea();
    const bool margins = m_preferences.tileMargins();
    const QRectF tileArea = WindowGeometry::tileArea(area, margins);
    const QList<QRectF> frames = WindowGeometry::tileFrames(layout, area, margins);

    QList<WindowKey> paired{key};
    for (auto it = m_zOrder.crbegin(); it != m_zOrder.crend() && paired.size() < frames.size(); ++it) {
        const auto state = m_windows.constFind(*it);
        if (*it != key && !isPicker(*it) && state != m_windows.cend() && !state->isMinimized
            && !paired.contains(*it))
            paired.append(*it);
    }

    setFrameSpring(kTileSpring);
    for (qsizetype i = 0; i < paired.size(); ++i) {
        auto state = windowState(paired[i]);
        if (!state)
            continue;
        if (state->isFullScreen) {
            state->isFullScreen = false;
            state->tiledFrom = state->tiledFrom ? state->tiledFrom : state->restoreFrame ? state->restoreFrame : state->frame;
            state->restoreFrame.reset();
        } else if (!state->tiledFrom) {
            state->tiledFrom = state->frame;
        }
        state->frame = WindowGeometry::fitTile(frames[i], tileMinimumSize(paired[i]), tileArea);
        putWindow(paired[i], *state);
    }
    for (auto it = paired.crbegin(); it != paired.crend(); ++it)
        bringToFront(*it);
}

void WindowTable::untile(const WindowKey &key, double pointerX, double fraction)
{
    auto state = windowState(key);
    if (!state || !state->tiledFrom)
        return;
    const QRectF before = *state->tiledFrom;
    state->frame = QRectF(pointerX - fraction * before.width(), state->frame.y(), before.width(), before.height());
    state->tiledFrom.reset();
    setFrameSpring(kUntileSpring);
    putWindow(key, *state);
}

QRectF WindowTable::snapFrame(SnapZone zone) const
{
    switch (zone) {
    case SnapZone::full:
        return WindowGeometry::fullScreenFrame(m_desktopSize);
    case SnapZone::left:
        return WindowGeometry::tileFrames(TileLayout::left, workArea(), m_preferences.tileMargins()).first();
    case SnapZone::right:
        return WindowGeometry::tileFrames(TileLayout::right, workArea(), m_preferences.tileMargins()).first();
    }
    return {};
}

void WindowTable::snap(const WindowKey &key, SnapZone zone)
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
        if (const auto state = windowState(key); state && !state->isFullScreen)
            toggleZoom(key);
        break;
    }
}

void WindowTable::toggleZoom(const WindowKey &key)
{
    auto state = windowState(key);
    if (!state || isPicker(key))
        return;
    setFrameSpring(kTileSpring);
    if (state->isFullScreen) {
        state->frame = state->restoreFrame.value_or(
            WindowGeometry::initialFrame(key.owner(), workArea(), int(m_windows.size())));
        state->restoreFrame.reset();
        state->isFullScreen = false;
        putWindow(key, *state);
    } else {
        state->restoreFrame = state->frame;
        state->frame = WindowGeometry::fullScreenFrame(m_desktopSize);
        state->isFullScreen = true;
        putWindow(key, *state);
        m_overlays.dismissOverlays();
    }
    bringToFront(key);
}

void WindowTable::exitFullScreen()
{
    if (inFullScreen())
        toggleZoom(*frontWindow());
}

// QML forms: unknown names change nothing.

void WindowTable::tile(const QString &key, const QString &layout)
{
    const auto k = WindowKey::fromString(key);
    const auto l = tileLayout(layout);
    if (k && l)
        tile(*k, *l);
}

void WindowTable::untile(const QString &key, double pointerX, double fraction)
{
    if (const auto k = WindowKey::fromString(key))
        untile(*k, pointerX, fraction);
}

void WindowTable::snap(const QString &key, const QString &zone)
{
    const auto k = WindowKey::fromString(key);
    const auto z = snapZoneNamed(zone);
    if (k && z)
        snap(*k, *z);
}

QRectF WindowTable::snapFrame(const QString &zone) const
{
    const auto z = snapZoneNamed(zone);
    return z ? snapFrame(*z) : QRectF();
}

void WindowTable::toggleZoom(const QString &key)
{
    if (const auto k = WindowKey::fromString(key))
        toggleZoom(*k);
}
