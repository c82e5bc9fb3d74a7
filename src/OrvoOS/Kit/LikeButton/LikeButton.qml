import QtQuick
import OrvoOS

// The heart toggle, optionally with a count beside it and a round glass button around it. The
// liked state and the count are the caller's: it binds `liked` and `count` (undefined: no count)
// and follows `likedEdited` and `countEdited`. A like pops the heart and throws a ring of dots.
Item {
    id: button

    property bool liked: false
    property var count: undefined
    property color tint: "#ff2d55"
    property real size: 16
    // Diameter of the round glass button; undefined: no chrome.
    property var circle: undefined

    signal likedEdited(bool liked)
    signal countEdited(int count)

    readonly property bool hasCount: typeof count === "number"
    readonly property color secondary: PaneStyle.secondaryColor(KitAppearance.dark)
    property real heartScale: 1
    property var bursts: []
    property int nextBurst: 0

    implicitWidth: circle !== undefined ? Math.max(circle, label.implicitWidth) : label.implicitWidth
    implicitHeight: circle !== undefined ? Math.max(circle, label.implicitHeight) : label.implicitHeight
    opacity: enabled ? 1 : 0.35

    Accessible.role: Accessible.Button
    Accessible.name: Localization.L(liked ? "Unlike" : "Like")
    Accessible.description: hasCount ? Localization.LF("%lld", [count]) : ""
    Accessible.onPressAction: button.tap()

    function tap() {
        const nowLiked = !liked
        likedEdited(nowLiked)
        if (hasCount)
            countEdited(LikeToggle.countAfter(nowLiked, count))
        if (!nowLiked)
            return
        bursts = bursts.concat([nextBurst++])
        pop.restart()
    }

    // In its glass button the heart takes the kit's icon-button look: the background always
    // shown, the label darkened while pressed.
    GlassIconBackground {
        objectName: "likeChrome"
        visible: button.circle !== undefined
        anchors.centerIn: parent
        width: button.circle ?? 0
        height: width
        shown: button.enabled
        alwaysVisible: true
    }

    Row {
        id: label

        anchors.centerIn: parent
        spacing: 5
        layer.enabled: button.circle !== undefined && press.pressed
        layer.effect: BrightnessEffect { amount: -0.12 }

        Item {
            width: heart.width
            height: heart.height
            anchors.verticalCenter: parent.verticalCenter

            Repeater {
                model: button.bursts

                DotBurst {
                    required property var modelData
                    x: parent.width / 2
                    y: parent.height / 2
                    color: button.tint
                    radius: button.size * 1.1
                    onDone: button.bursts = button.bursts.filter(id => id !== modelData)
                }
            }

            Symbol {
                id: heart
                objectName: "likeHeart"
                name: button.liked ? "heart.fill" : "heart"
                size: button.size
                weight: Font.DemiBold
                color: button.liked ? button.tint : button.secondary
                scale: button.heartScale
                Behavior on color { ColorAnimation { duration: MotionKit.likeSpring.duration; easing: MotionKit.likeSpring.easing } }
            }
        }

        MonospacedDigitsText {
            objectName: "likeCount"
            visible: button.hasCount
            anchors.verticalCenter: parent.verticalCenter
            text: button.hasCount ? Number(button.count).toLocaleString(Qt.locale(Localization.code), "f", 0) : ""
            font.pointSize: (button.size * 0.75) * 0.75
            font.weight: Font.Medium
            color: button.liked ? button.tint : button.secondary
        }
    }

    SequentialAnimation {
        id: pop
        NumberAnimation { target: button; property: "heartScale"; to: 1.3; duration: 80; easing.type: Easing.OutQuad }
        NumberAnimation {
            target: button
            property: "heartScale"
            to: 1
            duration: MotionKit.likeSpring.duration
            easing: MotionKit.likeSpring.easing
        }
    }

    TapHandler {
        id: press
        onTapped: button.tap()
    }
}
