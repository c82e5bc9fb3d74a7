#include "Model/SystemState/SystemState.h"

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

QSizeF SystemState::tileMinimumSize(const WindowKey &key)
{
    if (key.kind() == WindowKey::Kind::app)
        return WindowGeometry::minimumSize(key.owner());
    return QSizeF(640, 420);
}

void SystemState::setFrameSpring(Spring spring)
{
    assign(m_frameSpring, spring, &SystemState::frameSpringChanged);
}

void SystemState::tile(const WindowKey &key, TileLayout layout)
{
    if (isPicker(key))
        return;
    const QRectF area = workArea();
    const QRectF tileArea = WindowGeometry::tileArea(area, m_tileMargins);
    const QList<QRectF> frames = WindowGeometry::tileFrames(layout, area, m_tileMargins);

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

void SystemState::untile(const WindowKey &key, double pointerX, double fraction)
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

QRectF SystemState::snapFrame(SnapZone zone) const
{
    switch (zone) {
    case SnapZone::full:
        return WindowGeometry::fullScreenFrame(m_desktopSize);
    case SnapZone::left:
        return WindowGeometry::tileFrames(TileLayout::left, workArea(), m_tileMargins).first();
    case SnapZone::right:
        return WindowGeometry::tileFrames(TileLayout::right, workArea(), m_tileMargins).first();
    }
    return {};
}

void SystemState::snap(const WindowKey &key, SnapZone zone)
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

void SystemState::toggleZoom(const WindowKey &key)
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
        dismissOverlays();
    }
    bringToFront(key);
}

std::optional<WindowKey> SystemState::frontMostWindow() const
{
    for (auto it = m_zOrder.crbegin(); it != m_zOrder.crend(); ++it) {
        const auto state = m_windows.constFind(*it);
        if (state != m_windows.cend() && !state->isMinimized)
            return *it;
    }
    return std::nullopt;
}

bool SystemState::inFullScreen() const
{
    const auto key = frontMostWindow();
    return key && m_windows.value(*key).isFullScreen;
}

void SystemState::updateInFullScreen()
{
    assign(m_inFullScreen, inFullScreen(), &SystemState::inFullScreenChanged);
}

void SystemState::exitFullScreen()
{
    const auto key = frontMostWindow();
    if (key && m_windows.value(*key).isFullScreen)
        toggleZoom(*key);
}

// QML forms: unknown names change nothing.

void SystemState::tile(const QString &key, const QString &layout)
{
    const auto k = WindowKey::fromString(key);
    const auto l = tileLayout(layout);
    if (k && l)
        tile(*k, *l);
}

void SystemState::untile(const QString &key, double pointerX, double fraction)
{
    if (const auto k = WindowKey::fromString(key))
        untile(*k, pointerX, fraction);
}

void SystemState::snap(const QString &key, const QString &zone)
{
    const auto k = WindowKey::fromString(key);
    const auto z = snapZoneNamed(zone);
    if (k && z)
        snap(*k, *z);
}

QRectF SystemState::snapFrame(const QString &zone) const
{
    const auto z = snapZoneNamed(zone);
    return z ? snapFrame(*z) : QRectF();
}

void SystemState::toggleZoom(const QString &key)
{
    if (const auto k = WindowKey::fromString(key))
        toggleZoom(*k);
}
