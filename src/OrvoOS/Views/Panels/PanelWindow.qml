import QtQuick
import OrvoOS

// One floating panel's card: its content on the window background with a rounded border, a close
// button and the focused window's shadow. It opens with the launch effect and closes with the
// close effect, or fades in and out while motion is reduced; leaving, it stays where it was.
Item {
    id: card

    property string panelId
    property real cardWidth
    property string view
    property var viewProperties: ({})
    property size layerSize

    property bool leaving: false
    property size frozenOffset
    readonly property size offset: leaving ? frozenOffset : PanelCenter.offset
    readonly property bool reduceMotion: SystemState.preferences.reduceMotion

    // 0 before it opened and once it closed, 1 while shown.
    property real progress: 0
    Behavior on progress {
        enabled: !card.leaving || card.progress > 0
        SpringNumberAnimation { spring: SystemState.windows.windowSpring }
    }

    readonly property real effectScale: reduceMotion ? 1 : leaving ? 0.86 + 0.14 * progress : 0.6 + 0.4 * progress
    readonly property real effectBlur: reduceMotion ? 0 : leaving ? 4 * (1 - progress) : 6 * (1 - progress)

    function leave() {
        frozenOffset = PanelCenter.offset;
        leaving = true;
        enabled = false;
        progress = 0;
    }

    objectName: "panelCard"
    width: cardWidth
    height: content.implicitHeight + 48
    x: (layerSize.width - width) / 2 + offset.width
    y: (layerSize.height - height) / 2 + offset.height
    opacity: reduceMotion || leaving ? progress : Math.min(progress * 1.8, 1)
    scale: effectScale
    // The software renderer runs no shaders: there the card comes and goes unblurred.
    layer.enabled: effectBlur > 0.05 && GraphicsInfo.api !== GraphicsInfo.Software
    layer.effect: Blur { radius: card.effectBlur }

    Component.onCompleted: progress = 1
    onProgressChanged: if (leaving && progress <= 0.001) destroy()

    WindowShadow {
        anchors.fill: parent
        cornerRadius: 18
        focused: true
    }

    Rectangle {
        anchors.fill: parent
        radius: 18
        color: PaneStyle.windowBackgroundColor(SystemState.preferences.isDark)
        border.width: 0.6
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }

    PanelCardDrag {
        anchors.fill: parent
        center: PanelCenter

        Column {
            id: content
            x: 22
            y: 26
            width: card.cardWidth - 44
            spacing: 0

            Loader {
                id: loader
                width: parent.width
                Component.onCompleted: setSource(Qt.resolvedUrl(card.view + ".qml"), card.viewProperties)
            }
        }

        PanelCloseButton {
            objectName: "panelClose"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 12
            onClicked: PanelCenter.close()
        }
    }
}
