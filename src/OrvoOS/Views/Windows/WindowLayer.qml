import QtQuick
import OrvoOS

// The desktop layer that holds every window, stacked by the system's z-order, with the snap
// preview behind them. Its coordinates are desktop coordinates (below the menu bar).
Item {
    id: windowLayer

    WindowLayerModel {
        id: windows
        system: SystemState
    }

    Repeater {
        model: windows

        Item {
            id: slot

            required property string windowKey
            required property int stackIndex
            required property bool isFront
            required property bool isAppWindow

            width: windowLayer.width
            height: windowLayer.height
            z: stackIndex

            WindowBudget {
                id: budget
                focused: slot.isFront
                minimized: window.controller.state.isMinimized
            }

            AppWindow {
                id: window
                anchors.fill: parent
                windowKey: slot.windowKey
                renderBudget: budget.budget

                // Windows that are not an app's main window grow out of a point when they appear.
                property real launch: slot.isAppWindow ? 1 : 0
                Component.onCompleted: launch = 1
                Behavior on launch {
                    NumberAnimation { duration: Motion.duration(0.29, 0.84); easing: Motion.easing(0.29, 0.84) }
                }
                transform: Scale {
                    readonly property point anchor: slot.windowKey.startsWith("browser:")
                        ? WindowEffects.centreAnchorOf(window.controller.state.frame, SystemState.desktopSize)
                        : WindowEffects.dockAnchorOf(SystemState.dockIconFrames[window.controller.dockApp]
                                                     || Qt.rect(0, 0, 0, 0), SystemState.desktopSize)
                    origin.x: anchor.x * windowLayer.width
                    origin.y: anchor.y * windowLayer.height
                    xScale: WindowEffects.launchScaleAt(window.launch, 0.05)
                    yScale: xScale
                }
                opacity: WindowEffects.launchOpacityAt(launch)
            }
        }
    }
}
