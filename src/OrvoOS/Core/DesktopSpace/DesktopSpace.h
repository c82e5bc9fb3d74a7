#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The simulated screen: the menu bar across its top and the desktop below it, with the Dock
// floating over the desktop's bottom edge. Screen coordinates (the host window's scene) include
// the menu bar; desktop coordinates start under it, so the two differ by the bar's height.
namespace DesktopSpace {

inline constexpr double menuBarHeight = 32.5;

inline QPointF toDesktop(const QPointF &screen) { return screen - QPointF(0, menuBarHeight); }
inline QRectF toDesktop(const QRectF &screen) { return screen.translated(0, -menuBarHeight); }
inline QPointF toScreen(const QPointF &desktop) { return desktop + QPointF(0, menuBarHeight); }
inline QRectF toScreen(const QRectF &desktop) { return desktop.translated(0, menuBarHeight); }

// The Dock: one bottom-aligned row of square icons, a divider and the Trash, on a rounded glass
// bar that stands a little above the desktop's bottom edge.
namespace Dock {
inline constexpr double gap = 10;
inline constexpr double sideInset = 12;
inline constexpr double topInset = 9;
inline constexpr double bottomInset = 11;
inline constexpr double dividerWidth = 1;
inline constexpr double cornerRadius = 26;
inline constexpr double minIconSize = 32;
inline constexpr double maxIconSize = 88;
// Where the bar stands above the desktop's bottom edge.
inline constexpr double bottomMargin = 7;
// The icon frames reported for the minimise effect assume this margin instead.
inline constexpr double reportedBottomMargin = 8;
} // namespace Dock

} // namespace DesktopSpace

// The same numbers for QML (the singleton DesktopSpace).
class DesktopSpaceMetrics : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DesktopSpace)
    QML_SINGLETON
    Q_PROPERTY(double menuBarHeight READ menuBarHeight CONSTANT)
    Q_PROPERTY(double dockCornerRadius READ dockCornerRadius CONSTANT)
    Q_PROPERTY(double dockBottomInset READ dockBottomInset CONSTANT)
    Q_PROPERTY(double dockDividerWidth READ dockDividerWidth CONSTANT)
    Q_PROPERTY(double dockBottomMargin READ dockBottomMargin CONSTANT)

public:
    static DesktopSpaceMetrics *create(QQmlEngine *, QJSEngine *);

    static double menuBarHeight() { return DesktopSpace::menuBarHeight; }
    static double dockCornerRadius() { return DesktopSpace::Dock::cornerRadius; }
    static double dockBottomInset() { return DesktopSpace::Dock::bottomInset; }
    static double dockDividerWidth() { return DesktopSpace::Dock::dividerWidth; }
    static double dockBottomMargin() { return DesktopSpace::Dock::bottomMargin; }

    Q_INVOKABLE static QPointF toScreen(const QPointF &desktop) { return DesktopSpace::toScreen(desktop); }

private:
    using QObject::QObject;
};
