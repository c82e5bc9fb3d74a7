import QtQuick
import OrvoOS

// The quick settings at the top right: power, Wi-Fi and Dark Mode, the song now playing, the
// volume, two ways into Settings and the status line. The desktop keeps it mounted; opening only
// fades the rows in one after another, and a closed panel neither draws nor takes clicks.
Item {
    id: root

    // What the backdrop blurs: the desktop behind the panel.
    property Item backdrop

    readonly property bool open: SystemState.overlays.controlCenterOpen
    readonly property bool dark: SystemState.preferences.isDark
    readonly property color primary: PaneStyle.primaryColor(dark, 1)
    readonly property color secondary: PaneStyle.secondaryColor(dark)
    readonly property color accent: ControlLook.accent(dark)

    // Whether the rows stand in their shown pose. The warm-up pass lays them out shown.
    property bool appeared: SystemState.prewarmingSystemUI || open
    property bool showPower: false

    width: 280.5
    implicitHeight: rows.implicitHeight + 20

    Component.onCompleted: appeared = SystemState.prewarmingSystemUI || open
    onOpenChanged: {
        appeared = open
        reportFrame()
    }
    Connections {
        target: SystemState
        function onPrewarmingSystemUIChanged() {
            if (!SystemState.prewarmingSystemUI && !root.open)
                root.appeared = false
        }
    }

    // The frame of the open panel, for the press that closes it when it lands elsewhere. Closing
    // withdraws only this panel's own frame: another overlay may have reported its own already.
    property rect reportedFrame
    FrameReporter.onFrameChanged: reportFrame()
    function sameRect(a, b) {
        return a.x === b.x && a.y === b.y && a.width === b.width && a.height === b.height
    }
    function reportFrame() {
        const overlays = SystemState.overlays
        if (open) {
            reportedFrame = FrameReporter.frame
            overlays.overlayPanelFrame = reportedFrame
        } else if (sameRect(overlays.overlayPanelFrame, reportedFrame)) {
            overlays.overlayPanelFrame = Qt.rect(0, 0, 0, 0)
        }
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
        Behavior on opacity { SpringNumberAnimation { spring: PanelSprings.controlCenterContent } }
    }

    // One row's entrance: in from 7 points above, after 0.04 s for each step of its index.
    component Staggered: Item {
        id: staggered
        property int index: 0
        width: rows.width
        implicitHeight: childrenRect.height
        opacity: root.appeared ? 1 : 0
        Behavior on opacity {
            SequentialAnimation {
                PauseAnimation { duration: 40 * staggered.index }
                SpringNumberAnimation { spring: PanelSprings.controlCenterContent }
            }
        }
        transform: Translate {
            y: root.appeared ? 0 : -7
            Behavior on y {
                SequentialAnimation {
                    PauseAnimation { duration: 40 * staggered.index }
                    SpringNumberAnimation { spring: PanelSprings.controlCenterContent }
                }
            }
        }
    }

    // The tile surface: settled material under the tile tint, with a faint inner border.
    component TileSurface: GlassShape {
        anchors.fill: parent
        radius: 12
        dark: root.dark
        reduceTransparency: SystemState.preferences.reduceTransparency
    }

    component Pressable: PressableStyle {
        property real pressScale: 0.94
        scale: pressed ? pressScale : 1
        Behavior on scale { SpringNumberAnimation { spring: PanelSprings.controlCenterPress } }
    }

    component ToggleTile: Pressable {
        id: tile
        property string title
        property string detail
        property string symbol
        property bool isOn: false

        implicitHeight: 17 + Math.max(27, tileLabels.implicitHeight)

        TileSurface {}
        Row {
            x: 8.5
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 17
            spacing: 8.5
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 27
                height: 27
                radius: 13.5
                color: tile.isOn ? root.accent : Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.12)
                Behavior on color { SpringColorAnimation { spring: PanelSprings.controlCenterTileColor } }
                Symbol {
                    anchors.centerIn: parent
                    name: tile.symbol
                    size: 12
                    weight: Font.DemiBold
                    color: tile.isOn ? "white" : root.primary
                }
            }
            Column {
                id: tileLabels
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 27 - 8.5
                spacing: 1
                // A longer word than the tile's width wraps, and the row of tiles grows with it.
                Text {
                    width: parent.width
                    text: Localization.L(tile.title)
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                    color: root.primary
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "tileDetail"
                    width: parent.width
                    text: tile.detail
                    textFormat: Text.PlainText
                    font.pointSize: 9.5 * 0.75
                    color: root.secondary
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }
    }

    component SmallTile: Pressable {
        id: small
        property string title
        property string detail
        property string symbol

        implicitHeight: 17 + smallLabels.implicitHeight

        TileSurface {}
        Row {
            x: 8.5
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 17
            spacing: 7
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                width: 20.5
                name: small.symbol
                size: 13
                color: root.primary
            }
            Column {
                id: smallLabels
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 20.5 - 7
                spacing: 1
                Text {
                    width: parent.width
                    text: Localization.L(small.title)
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                    color: root.primary
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    text: small.detail
                    textFormat: Text.PlainText
                    font.pointSize: 8.5 * 0.75
                    color: root.secondary
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }
    }

    component RoundButton: Pressable {
        id: round
        property string symbol
        property real symbolSize: 13
        property real diameter: 24
        width: diameter
        height: diameter
        Symbol {
            anchors.centerIn: parent
            name: round.symbol
            size: round.symbolSize
            color: root.primary
        }
    }

    function openSettings(page) {
        SystemState.pages.settingsPage = page
        SystemState.windows.open("settings")
    }

    Column {
        id: rows
        x: 10
        y: 10
        width: root.width - 20
        spacing: 8.5

        // Power: the button at the trailing edge reveals Restart and Shut Down.
        Staggered {
            index: 0
            Row {
                anchors.right: parent.right
                spacing: 7
                Repeater {
                    model: root.showPower ? [["Restart", false], ["Shut Down", true]] : []
                    Pressable {
                        id: choice
                        required property var modelData
                        readonly property bool destructive: modelData[1]
                        objectName: "powerChoice"
                        width: choiceLabel.implicitWidth + 18
                        height: 25.5
                        Rectangle {
                            anchors.fill: parent
                            radius: 6
                            antialiasing: true
                            color: choice.destructive ? Qt.rgba(1, 0.23, 0.19, 0.85)
                                                      : Materials.fill(Materials.Regular, root.dark)
                        }
                        Text {
                            id: choiceLabel
                            anchors.centerIn: parent
                            text: Localization.L(choice.modelData[0])
                            textFormat: Text.PlainText
                            font.pixelSize: 10
                            font.weight: Font.DemiBold
                            color: choice.destructive ? "white" : root.primary
                        }
                        onClicked: choice.destructive ? SystemState.shutDown() : SystemState.restart()
                    }
                }
                Pressable {
                    objectName: "powerButton"
                    pressScale: 0.85
                    width: 25.5
                    height: 25.5
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: Materials.fill(Materials.Regular, root.dark)
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: root.showPower ? Qt.rgba(1, 0.23, 0.19, 0.85)
                                              : Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.12)
                    }
                    Symbol {
                        anchors.centerIn: parent
                        name: "power"
                        size: 11
                        weight: Font.Bold
                        color: root.showPower ? "white" : root.primary
                    }
                    onClicked: root.showPower = !root.showPower
                }
            }
        }

        Staggered {
            index: 0
            Row {
                width: parent.width
                spacing: 8.5

                ToggleTile {
                    id: wifiTile
                    objectName: "wifiTile"
                    width: (parent.width - 8.5) / 2
                    height: Math.max(implicitHeight, darkTile.implicitHeight)
                    title: "Wi-Fi"
                    detail: ControlCenterTiles.wifiDetail(WifiManager.hasHardware, WifiManager.isOn,
                                                          WifiManager.rssi, WifiManager.ssid)
                    symbol: ControlCenterTiles.wifiSymbol(WifiManager.isOn, WifiManager.rssi)
                    isOn: WifiManager.isOn
                    onClicked: WifiManager.isOn = !WifiManager.isOn

                    // Registered only while the panel is open, so a closed panel takes no right
                    // clicks from the desktop or the windows beneath it.
                    ContextMenuRegion {
                        objectName: "wifiTileMenu"
                        anchors.fill: parent
                        visible: root.open
                        menuLayer: 1
                        items: () => ControlCenterTiles.wifiTileMenu(SystemState)
                    }
                }
                ToggleTile {
                    id: darkTile
                    objectName: "darkModeTile"
                    width: (parent.width - 8.5) / 2
                    height: Math.max(implicitHeight, wifiTile.implicitHeight)
                    title: "Dark Mode"
                    detail: ControlCenterTiles.darkModeDetail(SystemState.preferences.autoAppearance,
                                                              SystemState.preferences.isDark)
                    symbol: "circle.lefthalf.filled"
                    isOn: SystemState.preferences.isDark
                    onClicked: {
                        const dark = SystemState.preferences.isDark
                        if (SystemState.preferences.autoAppearance)
                            SystemState.preferences.autoAppearance = false
                        SystemState.preferences.setDark(!dark)
                    }
                }
            }
        }

        // Now playing: the loaded song with play or pause and next; a click elsewhere on the block
        // opens Music on Now Playing. With no song it shows its empty state, and play starts the
        // library's first song.
        Staggered {
            index: 1
            Item {
                id: nowPlaying
                objectName: "nowPlaying"
                readonly property var track: MusicPlayer.current
                readonly property bool loaded: track.id !== undefined
                readonly property bool playing: MusicPlayer.isPlaying
                width: parent.width
                height: 44 + 17

                TileSurface {}
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        SystemState.pages.musicPage = "nowPlaying"
                        SystemState.windows.open("music")
                    }
                }
                Row {
                    x: 8.5
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 17
                    spacing: 10
                    Item {
                        objectName: "nowPlayingArtwork"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 44
                        height: 44
                        scale: nowPlaying.playing ? 1 : 0.9
                        Behavior on scale { SpringNumberAnimation { spring: PanelSprings.controlCenterTileColor } }

                        RestingShadow {
                            anchors.fill: parent
                            cornerRadius: 7
                            shadowOpacity: nowPlaying.playing ? 0.3 : 0.1
                            shadowRadius: 5
                            shadowY: 3
                        }
                        RoundedCover {
                            anchors.fill: parent
                            visible: nowPlaying.loaded
                            radius: 7
                            artwork: nowPlaying.track.artwork || ""
                        }
                        Rectangle {
                            anchors.fill: parent
                            visible: !nowPlaying.loaded
                            radius: 7
                            color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.1)
                            Symbol {
                                anchors.centerIn: parent
                                name: "music.note"
                                size: 17
                                color: root.secondary
                            }
                        }
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 44 - 10 - playButton.width - forwardButton.width - 20
                        spacing: 2
                        // Songs' own names are shown as they are stored.
                        ScrollingTitle {
                            objectName: "nowPlayingTitle"
                            width: parent.width
                            height: 14
                            text: nowPlaying.loaded ? nowPlaying.track.title || "" : Localization.L("Not Playing")
                            size: 11
                            weight: Font.DemiBold
                            color: root.primary
                        }
                        ScrollingTitle {
                            objectName: "nowPlayingArtist"
                            width: parent.width
                            height: 12
                            text: !nowPlaying.loaded ? Localization.L("Tunefleet")
                                  : nowPlaying.track.artist === "Unknown Artist" ? Localization.L("Unknown Artist")
                                  : nowPlaying.track.artist || ""
                            size: 9.5
                            color: root.secondary
                        }
                        MusicPlaybackProgress {
                            width: parent.width
                            player: MusicPlayer
                            trackHeight: 5
                        }
                    }
                    TransportButton {
                        id: playButton
                        objectName: "nowPlayingPlay"
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: nowPlaying.playing ? "pause.fill" : "play.fill"
                        symbolSize: 15.5
                        dark: root.dark
                        onClicked: MusicPlayer.togglePlay()
                    }
                    TransportButton {
                        id: forwardButton
                        objectName: "nowPlayingNext"
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "forward.fill"
                        symbolSize: 13
                        dark: root.dark
                        onClicked: MusicPlayer.next()
                    }
                }
            }
        }

        Staggered {
            index: 2
            Item {
                objectName: "volume"
                width: parent.width
                implicitHeight: volumeColumn.implicitHeight + 17

                TileSurface {}
                Column {
                    id: volumeColumn
                    x: 8.5
                    y: 8.5
                    width: parent.width - 17
                    spacing: 5
                    Text {
                        text: Localization.L("Sound")
                        textFormat: Text.PlainText
                        font.pixelSize: 10
                        font.weight: Font.DemiBold
                        color: root.primary
                    }
                    Row {
                        width: parent.width
                        spacing: 7
                        Symbol {
                            objectName: "volumeSymbol"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 12
                            name: ControlCenterTiles.volumeSymbol(SystemState.preferences.volume)
                            size: 9.5
                            color: root.secondary
                        }
                        GlassSlider {
                            objectName: "volumeSlider"
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 12 - 12 - 14
                            value: SystemState.preferences.volume
                            onMoved: value => SystemState.preferences.volume = value
                        }
                        Symbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "speaker.wave.3.fill"
                            size: 9.5
                            color: root.secondary
                        }
                    }
                }
            }
        }

        Staggered {
            index: 3
            Row {
                width: parent.width
                spacing: 8.5
                SmallTile {
                    id: plusTile
                    width: (parent.width - 8.5) / 2
                    height: Math.max(implicitHeight, aboutTile.implicitHeight)
                    title: "orvo +"
                    detail: Localization.L("Available Now")
                    symbol: "person.2.crop.square.stack.fill"
                    onClicked: root.openSettings("orvoPlus")
                }
                SmallTile {
                    id: aboutTile
                    width: (parent.width - 8.5) / 2
                    height: Math.max(implicitHeight, plusTile.implicitHeight)
                    title: "About"
                    detail: Localization.L("This Computer")
                    symbol: "laptopcomputer"
                    onClicked: root.openSettings("about")
                }
            }
        }

        Staggered {
            index: 4
            Item {
                objectName: "statusLine"
                width: parent.width
                implicitHeight: statusRow.implicitHeight + 19

                TileSurface {}
                Row {
                    id: statusRow
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8.5
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: !BatteryMonitor.hasBattery ? "powerplug.fill"
                              : BatteryMonitor.isCharging ? "battery.100percent.bolt" : "battery.75percent"
                        size: 13
                        color: !BatteryMonitor.hasBattery ? root.secondary
                               : BatteryMonitor.isCharging ? Qt.rgba(0.2, 0.78, 0.35, 1) : root.primary
                    }
                    MonospacedDigitsText {
                        objectName: "powerText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: BatteryMonitor.hasBattery
                              ? ControlCenterTiles.batteryText(BatteryMonitor.level, BatteryMonitor.isCharging)
                              : Localization.L("Power Adapter")
                        font.pixelSize: 10
                        font.weight: Font.Medium
                        color: root.primary
                    }
                    Symbol {
                        visible: NetworkMonitor.isOnline
                        anchors.verticalCenter: parent.verticalCenter
                        name: "cellularbars"
                        size: 9.5
                        color: root.secondary
                    }
                }
            }
        }
    }
}
