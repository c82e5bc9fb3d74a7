import QtQuick
import OrvoOS

// The content of the browser's settings window: the chosen pane's name, a bar of the five pane
// buttons and the chosen pane's form, centred and scrolled. Every control writes its preference
// the moment it changes. A window made anew starts on General.
Item {
    id: root

    objectName: "explorerSettingsWindow"

    property string pane: "general"
    readonly property bool dark: SystemState.preferences.isDark
    readonly property var panes: [
        { key: "general", title: "General", symbol: "gearshape" },
        { key: "tabs", title: "Tabs", symbol: "square.on.square" },
        { key: "search", title: "Search", symbol: "magnifyingglass" },
        { key: "privacy", title: "Privacy", symbol: "hand.raised" },
        { key: "advanced", title: "Advanced", symbol: "gearshape.2" }
    ]
    readonly property var paneViews: ({ general: generalPane, tabs: tabsPane, search: searchPane,
                                        privacy: privacyPane, advanced: advancedPane })

    Rectangle {
        anchors.fill: parent
        color: PaneStyle.windowPaneColor(root.dark)
    }

    Column {
        id: header
        width: parent.width

        Item {
            width: parent.width
            height: 29

            Text {
                objectName: "settingsPaneTitle"
                y: 5
                width: parent.width
                height: 24
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: Localization.L(root.panes.find(p => p.key === root.pane).title)
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: PaneStyle.secondaryColor(root.dark)
            }
        }

        Item {
            width: parent.width
            height: bar.height + 7

            Row {
                id: bar
                objectName: "settingsPaneBar"
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 3.5

                Repeater {
                    model: root.panes

                    PaneButton {
                        required property var modelData
                        objectName: "paneButton." + modelData.key
                        title: modelData.title
                        symbol: modelData.symbol
                        selected: root.pane === modelData.key
                        onClicked: root.pane = modelData.key
                    }
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Materials.primary(root.dark, 0.1)
            opacity: 0.6
        }
    }

    Flickable {
        id: scroller
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        contentWidth: width
        contentHeight: content.height + 44
        boundsBehavior: Flickable.StopAtBounds

        // A pane chosen anew is made anew, so its own state (a clear's outcome) starts over.
        Loader {
            id: content
            objectName: "settingsPaneContent"
            x: Math.round((scroller.width - width) / 2)
            y: 22
            sourceComponent: root.paneViews[root.pane]
        }
    }

    Component {
        id: generalPane
        GeneralPane {}
    }
    Component {
        id: tabsPane
        TabsPane {}
    }
    Component {
        id: searchPane
        SearchPane {}
    }
    Component {
        id: privacyPane
        PrivacyPane {}
    }
    Component {
        id: advancedPane
        AdvancedPane {}
    }
}
