import QtQuick
import OrvoOS

// One notification banner: the app's icon, the title with its age and the message on settled
// glass. A click opens what it is about; the close button, shown while the pointer is over the
// banner, or a swipe to the right sends it away.
Item {
    id: root

    property string app
    property string title
    property string message

    signal activated()
    signal dismissed()

    readonly property bool dark: SystemState.preferences.isDark
    readonly property bool hover: bannerHover.hovered || closeHover.hovered
    readonly property color secondary: Materials.primary(dark, dark ? 0.55 : 0.5)
    readonly property real radius: 12.5

    width: 306
    height: content.height + 20

    component HoverSpring: SpringNumberAnimation { spring: SystemSprings.bannerHover }

    Item {
        id: body
        objectName: "bannerBody"
        width: root.width
        height: root.height
        scale: root.hover ? 1.02 : 1
        Behavior on scale { HoverSpring {} }
        transform: Translate {
            x: swipe.offset
            // The swipe is followed as it happens; a banner let go heads home under the dismissal spring.
            Behavior on x {
                enabled: !swipe.swiping
                SpringNumberAnimation { spring: SystemSprings.bannerSettle }
            }
        }

        HoverHandler { id: bannerHover }

        ShapeShadow {
            anchors.fill: parent
            cornerRadius: root.radius
            shadowOpacity: 0.2
            shadowRadius: 13.5
            shadowY: 6
        }

        GlassShape {
            anchors.fill: parent
            radius: root.radius
            dark: root.dark
            reduceTransparency: SystemState.preferences.reduceTransparency
        }

        BannerSwipe {
            id: swipe
            objectName: "bannerSwipe"
            anchors.fill: parent
            onClicked: root.activated()
            onSwipedAway: root.dismissed()
        }

        Row {
            id: content
            x: 10
            y: 10
            width: root.width - 20
            spacing: 10

            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                app: root.app
                size: 32.5
            }

            Column {
                width: content.width - 32.5 - content.spacing
                spacing: 2

                // The title gives way to the age label, which always shows whole.
                Item {
                    width: parent.width
                    height: titleText.height

                    Text {
                        id: titleText
                        objectName: "bannerTitle"
                        width: parent.width - age.width - 8
                        text: root.title
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        color: Materials.primary(root.dark)
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Text {
                        id: age
                        objectName: "bannerAge"
                        anchors.right: parent.right
                        anchors.baseline: titleText.baseline
                        text: Localization.L("now")
                        textFormat: Text.PlainText
                        font.pointSize: 9.5 * 0.75
                        color: root.secondary
                    }
                }

                Text {
                    objectName: "bannerMessage"
                    width: parent.width
                    text: root.message
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    color: root.secondary
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }

        Item {
            id: closeButton
            objectName: "bannerClose"
            x: -5
            y: -5
            width: 15
            height: 15
            opacity: root.hover ? 1 : 0
            scale: root.hover ? 1 : 0.01
            visible: opacity > 0
            Behavior on opacity { HoverSpring {} }
            Behavior on scale { HoverSpring {} }

            Accessible.role: Accessible.Button
            Accessible.name: Localization.L("Close")
            Accessible.onPressAction: root.dismissed()

            // The mark in the primary colour on a disc of regular material; the disc is the banner's
            // own material, and a faint edge keeps it apart.
            Symbol {
                anchors.centerIn: parent
                name: "xmark.circle.fill"
                size: 13.5
                color: Materials.primary(root.dark)
                secondaryColor: Materials.fill(Materials.Regular, root.dark)
            }
            Rectangle {
                anchors.centerIn: parent
                width: 13.5
                height: 13.5
                radius: width / 2
                antialiasing: true
                color: "transparent"
                border.width: 0.5
                border.color: Materials.primary(root.dark, 0.12)
            }

            HoverHandler { id: closeHover }
            MouseArea {
                anchors.fill: parent
                onClicked: root.dismissed()
            }
        }
    }
}
