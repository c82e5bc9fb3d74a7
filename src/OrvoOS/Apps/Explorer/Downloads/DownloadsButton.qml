import QtQuick
import QtQuick.Shapes
import OrvoOS

// The toolbar's Downloads button: an arrow, and while downloads run a ring that fills with their
// mean progress. `isOpen` tells whether the window's Downloads panel is open.
Item {
    id: root

    property bool isOpen: false
    readonly property DownloadsManager downloads: Browser.downloads
    readonly property bool running: downloads !== null && downloads.runningCount > 0
    // The system's appearance, unless the chrome keeps one of its own.
    property bool dark: SystemState.preferences.isDark
    readonly property bool hovering: area.containsMouse

    signal clicked()

    implicitWidth: 26
    implicitHeight: 26

    Accessible.role: Accessible.Button
    Accessible.name: Localization.L("Downloads")
    Accessible.onPressAction: root.clicked()
    OrvoToolTip {
        text: Localization.L("Downloads")
        shown: root.hovering
    }

    DownloadFormats {
        id: formats
    }

    GlassIconBackground {
        anchors.fill: parent
        shown: ButtonLook.iconBackgroundVisible(root.enabled, root.isOpen, root.hovering, area.pressed)
        alwaysVisible: root.isOpen
        dark: root.dark
    }

    Item {
        anchors.fill: parent
        layer.enabled: area.pressed
        layer.effect: BrightnessEffect { amount: -0.12 }

        Symbol {
            objectName: "downloadsArrow"
            anchors.centerIn: parent
            name: "arrow.down.circle"
            size: 12
            weight: Font.DemiBold
            color: root.running || root.isOpen ? ControlLook.accent(root.dark) : Materials.primary(root.dark)
        }

        Shape {
            id: ring
            objectName: "downloadsRing"
            property real end: formats.ringEndOf(root.downloads ? root.downloads.overallProgress : 0)
            anchors.centerIn: parent
            width: 18.5
            height: 18.5
            visible: root.running
            layer.enabled: visible
            layer.samples: 4
            Behavior on end {
                NumberAnimation { duration: 130; easing.type: Easing.Linear }
            }

            ShapePath {
                strokeColor: ControlLook.accent(root.dark)
                strokeWidth: 2
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                PathAngleArc {
                    centerX: ring.width / 2
                    centerY: ring.height / 2
                    radiusX: ring.width / 2 - 1
                    radiusY: ring.height / 2 - 1
                    startAngle: -90
                    sweepAngle: 360 * Math.min(ring.end, 1)
                }
            }
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
