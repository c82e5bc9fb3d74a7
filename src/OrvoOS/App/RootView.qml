import QtQuick
import OrvoOS

// The host window's content: the simulated machine's three screens stacked by power phase. While
// booting, the desktop lies enlarged, blurred and inert under the boot screen and settles into
// place as booting finishes.
Item {
    id: root

    readonly property bool onDesktop: SystemState.phase === SystemState.Phase.desktop
    readonly property bool booting: SystemState.phase === SystemState.Phase.booting
    readonly property bool off: SystemState.phase === SystemState.Phase.off

    // A song saved at the last quit is loaded again, paused where it was, once the library is read;
    // preference sync starts watching and pulls once the account's session has been read; the
    // software update cleans up after earlier attempts and starts its checks.
    Component.onCompleted: {
        MusicSession.restoreAtStart()
        CloudSync.start()
        SoftwareUpdate.start()
    }

    // The phase changes under springs of about 0.39 s.
    component PhaseAnimation: SpringNumberAnimation { spring: SystemSprings.powerPhase }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Item {
        id: desktopLayer
        objectName: "desktopLayer"
        anchors.fill: parent
        enabled: root.onDesktop
        Accessible.ignored: !root.onDesktop
        // Under the boot screen the desktop is drawn only once the boot wants it, so that the
        // first frames are the boot screen's alone: the first frame with the desktop compiles
        // every shader it needs, which on a first start takes seconds.
        visible: !bootScreen.covering || bootScreen.desktopWanted
        property bool drawn: false

        property real blurRadius: root.onDesktop ? 0 : 12
        Behavior on blurRadius { PhaseAnimation {} }
        scale: root.onDesktop ? 1 : 1.25
        Behavior on scale { PhaseAnimation {} }

        Loader {
            id: desktop
            anchors.fill: parent
            focus: true
            active: !root.off
            visible: !desktopBlur.active
            sourceComponent: DesktopView {}
        }
        // The blur exists only while it can be seen, so neither the running desktop nor the one
        // under the opaque boot screen pays for it. The software renderer runs no shaders: there
        // the desktop stays sharp.
        Loader {
            id: desktopBlur
            anchors.fill: parent
            active: desktop.item !== null && desktopLayer.blurRadius > 0 && !bootScreen.covering
                    && GraphicsInfo.api !== GraphicsInfo.Software
            sourceComponent: Item {
                ShaderEffectSource {
                    id: desktopPicture
                    anchors.fill: parent
                    visible: false
                    sourceItem: desktop
                }
                Blur {
                    anchors.fill: parent
                    source: desktopPicture
                    radius: desktopLayer.blurRadius
                }
            }
        }
    }

    // A frame shown since the desktop became visible may have been made before; the second has it.
    // A screen at rest draws no second frame of its own, so the first asks for one.
    Connections {
        target: root.Window.window
        enabled: desktopLayer.visible && !desktopLayer.drawn
        property int shown: 0
        function onFrameSwapped() {
            if (++shown >= 2)
                desktopLayer.drawn = true
            else
                root.Window.window.update()
        }
    }

    FadingScreen {
        id: bootScreen
        readonly property bool desktopWanted: bootView !== null && bootView.desktopWanted
        property BootView bootView: item as BootView
        shown: root.booting
        sourceComponent: BootView {
            desktopDrawn: desktopLayer.drawn
        }
    }

    FadingScreen {
        shown: root.off
        sourceComponent: PowerOffView {}
    }

    component FadingScreen: Loader {
        property bool shown
        readonly property bool covering: active && opacity === 1
        anchors.fill: parent
        z: 100
        active: shown || opacity > 0
        opacity: shown ? 1 : 0
        Behavior on opacity { PhaseAnimation {} }
    }
}
