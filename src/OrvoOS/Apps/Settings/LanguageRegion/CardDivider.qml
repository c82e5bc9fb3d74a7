import QtQuick
import OrvoOS

// A hairline across a card.
Rectangle {
    width: parent ? parent.width : 0
    height: 1
    color: PaneStyle.primaryColor(SystemState.preferences.isDark, 0.1)
}
