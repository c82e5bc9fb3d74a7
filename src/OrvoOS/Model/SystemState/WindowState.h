#pragma once

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <optional>

// A window's geometry and flags. Frames are in desktop coordinates: the origin is the top-left
// corner of the area below the 32.5-point menu bar, y grows downward. Equality is exact (QRectF's
// own == is fuzzy), so a window that moved by a fraction of a point is a change.
struct WindowState
{
    Q_GADGET
    QML_VALUE_TYPE(windowState)
    Q_PROPERTY(QRectF frame MEMBER frame CONSTANT)
    Q_PROPERTY(bool isMinimized MEMBER isMinimized CONSTANT)
    Q_PROPERTY(bool isFullScreen MEMBER isFullScreen CONSTANT)
    Q_PROPERTY(bool hasPickerSize READ hasPickerSize CONSTANT)
    Q_PROPERTY(QSizeF pickerSize READ pickerSizeOrEmpty CONSTANT)
    Q_PROPERTY(bool isTiled READ isTiled CONSTANT)

public:
    QRectF frame;
    // The fixed size of a file-picker window; absent for every other window.
    std::optional<QSizeF> pickerSize;
    // Folded into its app's Dock icon; also the state of a new window before its reveal.
    bool isMinimized = false;
    bool isFullScreen = false;
    // Where full screen returns to.
    std::optional<QRectF> restoreFrame;
    // The frame before the window was first tiled.
    std::optional<QRectF> tiledFrom;

    bool hasPickerSize() const { return pickerSize.has_value(); }
    QSizeF pickerSizeOrEmpty() const { return pickerSize.value_or(QSizeF()); }
    bool isTiled() const { return tiledFrom.has_value(); }

    friend bool operator==(const WindowState &a, const WindowState &b);
};

bool exactlyEqual(const QRectF &a, const QRectF &b);
