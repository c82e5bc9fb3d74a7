import QtQuick
import OrvoOS

// The boot screen: the wordmark fades in, a thin bar fills, the wordmark flashes and the system
// hands over to the desktop.
Item {
    id: root

    objectName: "bootScreen"

    // The desktop beneath may be drawn from now on: the bar is due and the wordmark has all but
    // come in, since the frame that draws the desktop first may hold the screen for seconds, and
    // on a loaded machine the wordmark's spring, which runs by frames, is still under way at the
    // bar's time. Once drawn, the desktop stays, whatever a sequence run again does.
    readonly property bool desktopWanted: sequence.desktopDrawn || (sequence.desktopWanted && mark.shown > 0.97)
    // Set once a frame with the desktop has been shown.
    property alias desktopDrawn: sequence.desktopDrawn
    // The wordmark and the bar are drawn from the first frame on, too faint to be seen, so that
    // their first visible frames compile nothing and their springs start smoothly.
    readonly property real faint: 0.002
    property bool started: false

    BootSequence {
        id: sequence
        objectName: "bootSequence"
        onPrewarmEnded: SystemState.prewarmingSystemUI = false
        // Only a machine that is still booting reaches the desktop: a restart or shut down during
        // the sequence has already moved the phase on.
        onFinished: {
            if (SystemState.phase === SystemState.Phase.booting)
                SystemState.finishBoot()
        }
    }

    // The sequence's time runs from the first frame shown: a first start takes a while to draw it.
    Connections {
        target: root.Window.window
        enabled: !root.started
        function onFrameSwapped() {
            root.started = true
            sequence.run()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    // The whole screen takes the pointer so nothing beneath it reacts.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }

    Column {
        anchors.centerIn: parent
        spacing: 29

        Item {
            id: mark
            anchors.horizontalCenter: parent.horizontalCenter
            width: logo.width
            height: logo.height

            property real shown: sequence.logoVisible ? 1 : 0
            Behavior on shown { SpringNumberAnimation { spring: SystemSprings.bootLogo } }

            opacity: Math.max(shown, root.faint)
            scale: 0.92 + 0.08 * shown

            OrvoLogo {
                id: logo
                size: 54.5
                color: "white"
            }
            // Where shaders run, the wordmark draws through its effects: a glow beneath, then the
            // wordmark blurred while it fades in. Elsewhere it draws itself plain.
            Item {
                id: effects
                readonly property real glowRadius: 20.5
                // Room around the wordmark for the glow to spread into.
                readonly property real reach: Math.ceil(glowRadius)
                visible: GraphicsInfo.api !== GraphicsInfo.Software
                x: -reach
                y: -reach
                width: logo.width + 2 * reach
                height: logo.height + 2 * reach

                ShaderEffectSource {
                    id: logoPicture
                    anchors.fill: parent
                    visible: false
                    sourceItem: effects.visible ? logo : null
                    hideSource: true
                    sourceRect: Qt.rect(-effects.reach, -effects.reach, effects.width, effects.height)
                    smooth: true
                }
                Blur {
                    anchors.fill: parent
                    source: logoPicture
                    radius: effects.glowRadius
                    color: Qt.rgba(1, 1, 1, 0.35 * mark.shown)
                }
                Blur {
                    anchors.fill: parent
                    source: logoPicture
                    radius: 2 * 10 * (1 - mark.shown)
                }
            }
        }

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 153
            height: 4
            opacity: sequence.showProgress ? 1 : root.faint
            Behavior on opacity {
                SpringNumberAnimation { spring: sequence.showProgress ? SystemSprings.bootProgressIn : SystemSprings.bootProgressOut }
            }

            Rectangle {
                anchors.fill: parent
                radius: 2
                color: Qt.rgba(1, 1, 1, 0.22)
            }
            Rectangle {
                height: parent.height
                width: 153 * fill
                radius: 2
                color: "white"

                property real fill: sequence.progress
                Behavior on fill { SpringNumberAnimation { spring: SystemSprings.bootProgressFill } }
            }
        }
    }
}
