import QtQuick
import OrvoOS

// The rounded square behind a glass icon button: faint, shown only while `shown`, fading in and
// out with a short spring.
Rectangle {
    property bool shown: false
    property bool alwaysVisible: false
    property bool dark: KitAppearance.dark

    radius: 6
    antialiasing: true
    color: Materials.primary(dark, alwaysVisible ? 0.08 : 0.07)
    opacity: shown ? 1 : 0
    Behavior on opacity {
        SpringNumberAnimation { spring: Springs.controlHighlight }
    }
}
