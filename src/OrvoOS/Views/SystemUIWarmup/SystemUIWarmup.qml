import QtQuick
import OrvoOS

// Renders each costly interface piece once while the boot screen covers the desktop, so that the
// first real menu, field, slider, switch and button draw at once. Out of reach of input.
Column {
    id: root

    property string text: ""
    property bool switchOn: false
    property real value: 0.5

    spacing: 12
    enabled: false
    Accessible.ignored: true

    MenuPanel {
        anchors.horizontalCenter: parent.horizontalCenter
        cornerRadius: 7
        Text {
            text: " "
            textFormat: Text.PlainText
            height: 24
        }
    }

    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        implicitWidth: card.implicitWidth + 24
        implicitHeight: card.implicitHeight + 24
        width: implicitWidth
        height: implicitHeight

        GlassBackground {
            anchors.fill: parent
            cornerRadius: 18
        }

        Column {
            id: card
            x: 12
            y: 12
            spacing: 8

            OrvoTextField {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 140
                height: 24
                font.pointSize: 11.5 * 0.75
                text: root.text
                onEdited: value => root.text = value
            }
            GlassSlider {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 140
                value: root.value
                onMoved: value => root.value = value
            }
            SwitchBody {
                anchors.horizontalCenter: parent.horizontalCenter
                label: ""
                labelShown: false
                isOn: root.switchOn
                tint: Qt.rgba(0.2, 0.78, 0.35, 1)
                onToggled: value => root.switchOn = value
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                FormButtonBody { title: " " }
                PanelCloseButton {}
            }
        }
    }

    // The top of a page scrolled under its pinned bar: the soft edge and the bar's blur appear only
    // once a page scrolls, so the first scroll of a list would otherwise wait on their shaders.
    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 140
        height: 48

        // A row of what lists draw: both bands pass it through a texture of their own, a target
        // each material then needs its own pipeline for.
        Row {
            id: scrolledContent

            width: parent.width
            height: parent.height
            spacing: 4
            Image {
                width: 24
                height: 24
                source: Assets.roundedImageUrl("Images", "album-placeholder", 5)
                sourceSize: Qt.size(24, 24)
                asynchronous: true
            }
            Rectangle {
                width: 24
                height: 24
                radius: 5.5
                color: "gray"
            }
            Rectangle {
                width: 4
                height: 24
                color: "gray"
            }
            Text {
                text: "80"
                textFormat: Text.PlainText
                font.pixelSize: 13
            }
        }
        SoftTopEdge {
            objectName: "warmupSoftEdge"
            width: parent.width
            height: 24
            content: scrolledContent
            contentRect: Qt.rect(0, 0, width, height)
            depth: 12
            cover: 12
            covered: 0.5
        }
        PinnedBarBackground {
            objectName: "warmupPinnedBar"
            width: parent.width
            height: 12
            backdrop: scrolledContent
            // The warm-up lasts a fixed time: a blur that waited to settle might never draw in it.
            blurWaitsToSettle: false
        }
    }
}
