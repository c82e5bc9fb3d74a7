#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The flat fills of windows, sidebars, glass panels and sheets, one colour per appearance.
// Views pass the current appearance, so a change of appearance re-colours every fill at once.
class PaneStyle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Fill {
        QColor dark;
        QColor light;
        QColor resolve(bool isDark) const { return isDark ? dark : light; }
    };
    static const Fill &windowPane();
    static const Fill &sidebarPane();
    static const Fill &glassFill();
    static const Fill &sheetPane();
    // The host's opaque window background: what translucent surfaces show while transparency is
    // reduced.
    static const Fill &windowBackground();
    // The primary label colour of the appearance at an opacity: near white on dark, near black on light.
    static QColor primary(bool isDark, qreal opacity);
    // The secondary and tertiary label colours of the appearance.
    static QColor secondary(bool isDark);
    static QColor tertiary(bool isDark);


    Q_INVOKABLE QColor windowPaneColor(bool isDark) const { return windowPane().resolve(isDark); }
    Q_INVOKABLE QColor sidebarPaneColor(bool isDark) const { return sidebarPane().resolve(isDark); }
    Q_INVOKABLE QColor glassFillColor(bool isDark) const { return glassFill().resolve(isDark); }
    Q_INVOKABLE QColor sheetPaneColor(bool isDark) const { return sheetPane().resolve(isDark); }
    Q_INVOKABLE QColor windowBackgroundColor(bool isDark) const { return windowBackground().resolve(isDark); }
    Q_INVOKABLE QColor primaryColor(bool isDark, qreal opacity) const { return primary(isDark, opacity); }
    Q_INVOKABLE QColor secondaryColor(bool isDark) const { return secondary(isDark); }
    Q_INVOKABLE QColor tertiaryColor(bool isDark) const { return tertiary(isDark); }
};
