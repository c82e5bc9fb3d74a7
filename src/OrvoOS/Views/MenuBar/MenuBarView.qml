import QtQuick
import OrvoOS

// The strip across the top of the desktop: the wordmark, the front app's name and menu titles on
// the left; Wi-Fi, battery, Search, Control Center and the clock on the right. It hosts the open
// dropdown under its title and, while one is open, a layer over the whole window that closes it
// on a click anywhere else.
Item {
    id: root

    readonly property MenuBarModel menus: barModel
    readonly property color primary: SystemState.preferences.isDark ? "white" : "black"
    readonly property real barHeight: DesktopSpace.menuBarHeight
    // What the dropdowns frost over: the desktop beneath the bar.
    property Item backdrop: null

    implicitHeight: barHeight

    MenuBarModel {
        id: barModel
        system: SystemState
        commandMenus: CommandMenus
        barWidth: root.width
        Component.onCompleted: setWifi(WifiManager.isOn, WifiManager.rssi)
    }

    Connections {
        target: WifiManager
        function onIsOnChanged() { barModel.setWifi(WifiManager.isOn, WifiManager.rssi) }
        function onRssiChanged() { barModel.setWifi(WifiManager.isOn, WifiManager.rssi) }
    }

    // Whether a song is loaded. The player passes through no song while it changes songs; the
    // capsule and its open dropdown stay through that.
    property bool nowPlayingShown: false
    // The item stays while it fades out; its dropdown closes as it starts to leave.
    property bool nowPlayingLeaving: false
    onNowPlayingShownChanged: {
        if (nowPlayingShown)
            return
        nowPlayingLeaving = true
        barModel.withdrawFrame("nowPlaying")
    }
    Component.onCompleted: nowPlayingShown = MusicPlayer.hasTrack
    function settleNowPlaying() {
        nowPlayingShown = MusicPlayer.hasTrack
    }
    Connections {
        target: MusicPlayer
        function onCurrentChanged() {
            if (MusicPlayer.hasTrack)
                root.nowPlayingShown = true
            else
                Qt.callLater(root.settleNowPlaying)
        }
    }

    Rectangle {
        id: background
        width: root.width
        height: root.barHeight
        color: Materials.fill(Materials.UltraThin, SystemState.preferences.isDark)

        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(1, 1, 1, 0.04)
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 0.5
            color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.08)
        }
    }

    component BarText: Text {
        textFormat: Text.PlainText
        color: root.primary
        font.pixelSize: 12
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    }

    component TitleItem: MenuBarItem {
        primary: root.primary
        menus: barModel
        space: root
        isOpen: barModel.open === menu
        onActivated: barModel.click(menu)
        onHovered: barModel.hover(menu)
    }

    component BarButton: MenuBarItem {
        primary: root.primary
    }

    Row {
        id: leading
        x: 9
        height: root.barHeight
        spacing: 4.5

        TitleItem {
            menu: "logo"
            anchors.verticalCenter: parent.verticalCenter

            OrvoLogo {
                anchors.verticalCenter: parent.verticalCenter
                size: 14.5
                color: root.primary
            }
        }

        // Keyed by the front app, so another app replaces the item and it comes in from the top.
        Repeater {
            model: root.menus.frontApp === "" ? [] : [root.menus.frontApp]
            onItemRemoved: (index, item) => root.menus.withdrawFrame(item.menu)

            TitleItem {
                id: appItem
                menu: "app"
                anchors.verticalCenter: parent.verticalCenter
                transform: Translate { id: drop }

                BarText {
                    objectName: "appName"
                    text: Localization.L(root.menus.appName)
                    font.bold: true
                }

                ParallelAnimation {
                    running: true
                    SpringNumberAnimation {
                        target: appItem; property: "opacity"; from: 0; to: 1
                        spring: SystemSprings.menuBarAppChange
                    }
                    SpringNumberAnimation {
                        target: drop; property: "y"; from: -root.barHeight; to: 0
                        spring: SystemSprings.menuBarAppChange
                    }
                }
            }
        }

        Repeater {
            model: root.menus.menuTitles
            onItemRemoved: (index, item) => root.menus.withdrawFrame(item.menu)

            TitleItem {
                id: titleItem
                required property string modelData
                menu: modelData === "Edit" ? "edit" : "appMenu:" + modelData
                anchors.verticalCenter: parent.verticalCenter

                BarText { text: Localization.L(titleItem.modelData) }
            }
        }

        Repeater {
            model: root.menus.frontApp === "" ? 0 : 1
            onItemRemoved: (index, item) => root.menus.withdrawFrame(item.menu)

            TitleItem {
                menu: "window"
                anchors.verticalCenter: parent.verticalCenter

                BarText { text: Localization.L("Window") }
            }
        }
    }

    Row {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 9
        height: root.barHeight
        spacing: 4.5

        // Shown while a song is loaded; it comes and goes scaling from 0.8 with a fade.
        Repeater {
            model: root.nowPlayingShown || root.nowPlayingLeaving ? 1 : 0
            onItemRemoved: root.menus.withdrawFrame("nowPlaying")

            TitleItem {
                id: nowPlayingItem
                objectName: "nowPlayingItem"
                // A leaving item opens nothing and reports no frame.
                menu: root.nowPlayingShown ? "nowPlaying" : ""
                enabled: root.nowPlayingShown
                anchors.verticalCenter: parent.verticalCenter

                property bool arrived: false
                Component.onCompleted: arrived = true
                readonly property bool present: arrived && root.nowPlayingShown
                opacity: present ? 1 : 0
                scale: present ? 1 : 0.8
                onOpacityChanged: {
                    if (opacity === 0 && !root.nowPlayingShown)
                        root.nowPlayingLeaving = false
                }

                Behavior on opacity {
                    SpringNumberAnimation { spring: SystemSprings.menuBarAppChange }
                }
                Behavior on scale {
                    SpringNumberAnimation { spring: SystemSprings.menuBarAppChange }
                }

                NowPlayingCapsule {
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }

        TitleItem {
            menu: "wifi"
            anchors.verticalCenter: parent.verticalCenter

            // Connected: the signal in bars; else the off or not-connected symbol.
            WifiGlyph {
                objectName: "wifiBars"
                visible: root.menus.wifiBars > 0
                anchors.verticalCenter: parent.verticalCenter
                bars: root.menus.wifiBars
                size: 12
                weight: Font.DemiBold
                color: root.primary
            }
            Symbol {
                objectName: "wifiSymbol"
                visible: root.menus.wifiBars === 0
                anchors.verticalCenter: parent.verticalCenter
                name: root.menus.wifiSymbol
                size: 12
                weight: Font.DemiBold
                color: root.primary
            }
        }

        Repeater {
            model: BatteryMonitor.hasBattery ? 1 : 0
            onItemRemoved: (index, item) => root.menus.withdrawFrame(item.menu)

            TitleItem {
                menu: "battery"
                anchors.verticalCenter: parent.verticalCenter

                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 3.5
                    BarText {
                        text: BatteryMonitor.level + "%"
                        font.pixelSize: 11
                        font.weight: Font.Medium
                    }
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: root.menus.batterySymbol(BatteryMonitor.level, BatteryMonitor.isCharging)
                        size: 13
                        color: root.primary
                    }
                }
            }
        }

        BarButton {
            objectName: "searchButton"
            anchors.verticalCenter: parent.verticalCenter
            isOpen: SystemState.overlays.spotlightOpen
            onActivated: root.menus.pressButton("spotlight")

            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "magnifyingglass"
                size: 12
                weight: Font.DemiBold
                color: root.primary
            }
        }

        BarButton {
            objectName: "controlCenterButton"
            anchors.verticalCenter: parent.verticalCenter
            isOpen: SystemState.overlays.controlCenterOpen
            onActivated: root.menus.pressButton("controlCenter")

            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "switch.2"
                size: 12
                weight: Font.DemiBold
                color: root.primary
            }
        }

        BarButton {
            objectName: "clockButton"
            anchors.verticalCenter: parent.verticalCenter
            isOpen: SystemState.overlays.widgetsOpen
            onActivated: root.menus.pressButton("widgets")

            // Digits of equal width, so the clock keeps its size as the minutes turn.
            MonospacedDigitsText {
                objectName: "clockText"
                anchors.verticalCenter: parent.verticalCenter
                text: root.menus.clockText
                color: root.primary
                font.pixelSize: 12
                font.weight: Font.Medium
            }
        }
    }

    // Covers the whole window while a dropdown is shown; a click on it only closes the dropdown.
    // Hover passes through it to the titles, which switch menus under the pointer.
    MouseArea {
        id: outside
        objectName: "outsideClickLayer"
        visible: root.menus.dropdownShown
        readonly property point origin: visible ? root.mapToItem(null, 0, 0) : Qt.point(0, 0)
        x: -origin.x
        y: -origin.y
        width: root.Window.width
        height: root.Window.height
        onClicked: root.menus.close()
    }

    // Two slots take turns, so that switching menus fades the old dropdown out where it stood
    // while the new one settles in under its own title.
    readonly property string shownMenu: menus.dropdownShown ? menus.open : ""
    property int frontSlot: 0

    onShownMenuChanged: {
        const leaving = frontSlot === 0 ? slotA : slotB
        const entering = frontSlot === 0 ? slotB : slotA
        leaving.leave()
        if (shownMenu !== "") {
            entering.enter(shownMenu)
            frontSlot = 1 - frontSlot
        }
    }

    component DropdownSlot: Loader {
        id: slot
        property string menu
        property bool leaving: false
        objectName: menu !== "" && !leaving ? "dropdown" : ""
        // A dropdown fading out where the next one opens takes no clicks.
        enabled: !leaving
        active: menu !== ""
        sourceComponent: root.dropdownBody(menu)
        y: 35.5
        transform: Translate { id: settle }

        function enter(name) {
            fadeOut.stop()
            leaving = false
            menu = name
            x = Qt.binding(() => root.menus.dropdownShown
                                 ? root.menus.dropdownX(root.menus.openFrame, root.menus.isRightAnchored(root.menus.open),
                                                        width, root.menus.barWidth)
                                 : 0)
            fadeIn.restart()
        }
        function leave() {
            if (menu === "" || leaving)
                return
            x = x
            leaving = true
            fadeIn.stop()
            fadeOut.restart()
        }

        ParallelAnimation {
            id: fadeIn
            SpringNumberAnimation {
                target: slot; property: "opacity"; from: 0; to: 1
                spring: Springs.controlHighlight
            }
            SpringNumberAnimation {
                target: settle; property: "y"; from: -3.5; to: 0
                spring: Springs.controlHighlight
            }
        }
        SequentialAnimation {
            id: fadeOut
            SpringNumberAnimation {
                target: slot; property: "opacity"; to: 0
                spring: Springs.controlHighlight
            }
            ScriptAction { script: { slot.menu = ""; slot.leaving = false } }
        }
    }

    DropdownSlot { id: slotA }
    DropdownSlot { id: slotB }

    // Escape closes the open dropdown before any window or field sees it.
    MenuEscape {
        enabled: root.menus.open !== ""
        onEscaped: root.menus.close()
    }

    // The rows of a menu are built when its dropdown appears, from the models as they are then. A
    // menu without rows here shows no dropdown.
    function dropdownBody(menu) {
        if (menu === "battery")
            return batteryPanel
        if (menu === "wifi")
            return wifiPanel
        if (menu === "nowPlaying")
            return root.nowPlayingShown ? nowPlayingPanel : null
        return root.menus.hasRows(menu) ? menuPanel : null
    }

    Component {
        id: menuPanel
        MenuList {
            // The menu of the slot that loads it; a slot taken over before its fade ended keeps
            // its item and names another menu.
            menu: parent ? root.menus.menuModel(parent.menu) : null
            backdrop: root.backdrop
        }
    }

    Component {
        id: nowPlayingPanel
        NowPlayingMenu {
            primary: root.primary
            backdrop: root.backdrop
            menus: root.menus
        }
    }

    Component {
        id: wifiPanel
        WifiMenuPanel {
            primary: root.primary
            backdrop: root.backdrop
            Component.onCompleted: menu = root.menus.menuModel("wifi")
        }
    }

    Component {
        id: batteryPanel
        BatteryMenuPanel {
            primary: root.primary
            backdrop: root.backdrop
            menus: root.menus
            Component.onCompleted: menu = root.menus.menuModel("battery")
        }
    }
}
