import QtQuick
import OrvoOS

// The tiling panel under a window's controls: halves, fills and arrangements with the windows
// behind, and a last row that enters or leaves full screen. picked("") stands for that row.
MenuPanel {
    id: panel

    property bool fullScreen: false
    // Whether the panel is wanted; it scales in and out around that.
    property bool shown: false
    readonly property bool hovering: hover.hovered
    signal picked(string layout)

    readonly property color secondary: PaneStyle.secondaryColor(SystemState.preferences.isDark)

    width: 255
    maxHeight: Infinity
    cornerRadius: 7
    transformOrigin: Item.TopLeft
    opacity: shown ? 1 : 0
    scale: shown ? 1 : 0.96
    visible: opacity > 0
    enabled: shown

    Behavior on opacity { SpringNumberAnimation { spring: SystemSprings.tilePanel } }
    Behavior on scale { SpringNumberAnimation { spring: SystemSprings.tilePanel } }

    HoverHandler { id: hover }

    Repeater {
        model: [
            { title: "Move & Resize", layouts: ["left", "right", "top", "bottom"] },
            { title: "Fill & Arrange", layouts: ["fill", "two", "three", "four"] }
        ]

        Column {
            id: section

            required property var modelData
            width: parent ? parent.width : 0
            spacing: 5

            Text {
                leftPadding: 7.5
                rightPadding: 7.5
                topPadding: 3.5
                text: Localization.L(section.modelData.title)
                textFormat: Text.PlainText
                font.pixelSize: 10
                font.weight: Font.DemiBold
                color: panel.secondary
            }

            Row {
                bottomPadding: 3.5

                Repeater {
                    model: section.modelData.layouts

                    TileButton {
                        required property string modelData
                        objectName: "tileButton." + modelData
                        width: section.width / 4
                        layout: modelData
                        onClicked: panel.picked(modelData)
                    }
                }
            }
        }
    }

    MenuSeparator { width: parent ? parent.width : 0 }

    TileRow {
        objectName: "tileRow.fullScreen"
        width: parent ? parent.width : 0
        title: panel.fullScreen ? "Exit Full Screen" : "Full Screen"
        icon: "rectangle.split.2x1"
        onClicked: panel.picked("")
    }
}
