import QtQuick
import OrvoOS

// The widgets at the top right of the desktop: the weather across the top, the clock and this
// month below. Mounted for the life of the desktop; opening slides it in, plays the rows'
// staggered entrance, asks the weather to refresh and reports the panel's frame for the window
// layer's outside-press test. Closed, it is hidden and its clock stands still.
Item {
    id: root

    // What the blur behind the panel shows: the desktop's content beneath it.
    property Item backdrop
    // The item whose coordinates the reported frame is in: the desktop.
    property Item space

    readonly property bool open: SystemState.overlays.widgetsOpen
    readonly property bool prewarming: SystemState.prewarmingSystemUI
    readonly property bool dark: SystemState.preferences.isDark
    readonly property bool reduceMotion: SystemState.preferences.reduceMotion
    // Whether the rows stand in their shown pose.
    property bool appeared: false

    objectName: "widgetsPanel"
    width: 280.5
    height: Math.min(column.height, parent ? parent.height - y : column.height)
    enabled: open && SystemState.phase === SystemState.Phase.desktop
    Accessible.ignored: !open
    visible: opacity > 0
    opacity: open || prewarming ? 1 : 0
    transform: Translate {
        x: root.open || root.prewarming || root.reduceMotion ? 0 : 292.5
        Behavior on x { PanelAnimation {} }
    }
    Behavior on opacity { PanelAnimation {} }

    component PanelAnimation: SpringNumberAnimation {
        spring: root.reduceMotion ? PanelSprings.reducedMotion : PanelSprings.widgetsPanel
    }

    // A row's entrance: it fades in from 26 points to the right, after its own delay.
    component Stagger: Item {
        id: stagger
        property int delay
        opacity: root.appeared ? 1 : 0
        transform: Translate {
            id: shift
            x: root.appeared ? 0 : 26
            Behavior on x { RowAnimation { delay: stagger.delay } }
        }
        Behavior on opacity { RowAnimation { delay: stagger.delay } }
    }
    component RowAnimation: SequentialAnimation {
        property int delay
        PauseAnimation { duration: delay }
        SpringNumberAnimation { spring: PanelSprings.widgetsRow }
    }

    Component.onCompleted: {
        if (open)
            WeatherModel.refresh()
        appeared = prewarming || open
    }
    onOpenChanged: {
        if (open)
            WeatherModel.refresh()
        appeared = open
    }
    onPrewarmingChanged: {
        if (!prewarming && !open)
            appeared = false
    }

    OverlayPanelFrame {
        system: SystemState
        enabled: root.open
        frame: root.space ? root.FrameReporter.frame : Qt.rect(0, 0, 0, 0)
    }
    FrameReporter.space: root.space

    WidgetFormats {
        id: formats
        system: SystemState
    }

    BackdropBlur {
        anchors.fill: parent
        anchors.margins: -14
        source: root.backdrop
        radius: 20
        corner: 28
        feather: 36
        dark: root.dark
        reduceTransparency: SystemState.preferences.reduceTransparency
        opacity: root.appeared ? 1 : 0
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.height
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        clip: interactive

        Column {
            id: column
            x: 10
            topPadding: 10
            bottomPadding: 10
            width: root.width - 20
            spacing: 8.5

            Stagger {
                delay: 30
                width: parent.width
                height: weather.height
                WeatherWidget {
                    id: weather
                    width: parent.width
                    formats: formats
                }
            }
            Stagger {
                delay: 80
                width: parent.width
                height: 126
                Row {
                    spacing: 8.5
                    ClockWidget {
                        running: root.open || root.prewarming
                    }
                    MonthWidget {
                        formats: formats
                    }
                }
            }
        }
    }
}
