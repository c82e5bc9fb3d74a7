import QtQuick
import OrvoOS

// The faint rounded box behind a group of items. No shadow, padding or clipping: callers pad
// their content and put this behind it.
Rectangle {
    property bool isDark: KitAppearance.dark
    property real cornerRadius: 0

    radius: cornerRadius
    color: PaneStyle.primaryColor(isDark, 0.05)
    border.width: 0.5
    border.color: PaneStyle.primaryColor(isDark, 0.07)
}
