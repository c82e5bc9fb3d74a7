import QtQuick
import QtQuick.Controls
import OrvoOS

// The browser's History panel: a glass card with the visits of the one history, grouped by day,
// newest first, a search field, the Clear History menu and, per row, open, copy, remove the visit
// or every visit of its site. It keeps nothing of its own: each change goes to the history.
Item {
    id: root

    readonly property bool dark: SystemState.preferences.isDark
    readonly property color secondary: PaneStyle.secondaryColor(dark)
    property string query: ""
    // The id of the entry whose row is under the pointer.
    property string hovered: ""

    signal open(url address)
    signal close()

    objectName: "historyPanel"
    implicitWidth: 400
    implicitHeight: 480

    HistoryCommands {
        id: commands
        history: Browser.history
        onOpenRequested: address => root.open(address)
        onCloseRequested: root.close()
    }

    HistoryList {
        id: results
        history: Browser.history
        query: root.query
    }

    // Clicks on the card stay on it.
    MouseArea { anchors.fill: parent }

    ShapeShadow {
        anchors.fill: parent
        cornerRadius: 11
        shadowOpacity: 0.25
        shadowRadius: 18
        shadowY: 8
    }

    GlassBackground {
        anchors.fill: parent
        cornerRadius: 11
        isDark: root.dark
    }

    Item {
        id: header
        width: parent.width
        height: 10 + Math.max(title.implicitHeight, 24) + 8

        Text {
            id: title
            x: 12
            y: 10 + (24 - implicitHeight) / 2
            text: Localization.L("History")
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.weight: Font.Bold
            color: Materials.primary(root.dark)
        }

        Row {
            x: parent.width - 12 - width
            y: 10
            height: 24
            spacing: 8

            OrvoMenuButton {
                objectName: "historyClearMenu"
                anchors.verticalCenter: parent.verticalCenter
                width: clearLabel.implicitWidth + 12
                height: 22
                items: () => commands.clearMenu()

                Text {
                    id: clearLabel
                    x: 6
                    height: 22
                    verticalAlignment: Text.AlignVCenter
                    text: Localization.L("Clear History")
                    textFormat: Text.PlainText
                    font.pointSize: 10.5 * 0.75
                    font.weight: Font.Medium
                    color: ControlLook.accent(root.dark)
                }
            }
            PanelCloseButton {
                objectName: "historyClose"
                anchors.verticalCenter: parent.verticalCenter
                onClicked: root.close()
            }
        }
    }

    HeaderCapsule {
        id: search
        x: 12
        y: header.height
        width: parent.width - 24
        height: 24
        dark: root.dark

        Symbol {
            id: glass
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            name: "magnifyingglass"
            size: 10
            color: root.secondary
        }
        OrvoTextField {
            objectName: "historySearch"
            anchors.left: glass.right
            anchors.leftMargin: 6
            anchors.right: parent.right
            anchors.rightMargin: 10
            height: parent.height
            prompt: "Search History"
            text: root.query
            font.pixelSize: 11
            onEdited: text => root.query = text
        }
    }

    Rectangle {
        id: divider
        y: search.y + search.height + 8
        width: parent.width
        height: 1
        color: Materials.primary(root.dark, 0.1)
        opacity: 0.5
    }

    ListView {
        id: list
        objectName: "historyList"
        anchors.top: divider.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: count > 0
        clip: true
        bottomMargin: 8
        boundsBehavior: Flickable.StopAtBounds
        model: results
        ScrollBar.vertical: ScrollBar {
            policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }
        section.property: "day"
        section.labelPositioning: ViewSection.InlineLabels | ViewSection.CurrentLabelAtStart
        section.delegate: Rectangle {
            required property string section
            objectName: "historySection"
            width: list.width
            height: sectionLabel.implicitHeight + 10
            color: Materials.fill(Materials.Thick, root.dark)

            Text {
                id: sectionLabel
                objectName: "historySectionLabel"
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                text: Localization.L(parent.section)
                textFormat: Text.PlainText
                font.pixelSize: 10
                font.weight: Font.DemiBold
                color: root.secondary
            }
        }
        delegate: Item {
            id: row

            required property string entryId
            required property string title
            required property string host
            required property string time
            readonly property bool highlighted: root.hovered === entryId

            objectName: "historyRow"
            width: list.width
            height: Math.max(22, texts.implicitHeight) + 10

            Rectangle {
                x: 4
                width: parent.width - 8
                height: parent.height
                radius: 5.5
                antialiasing: true
                color: Materials.primary(root.dark, row.highlighted ? 0.07 : 0)
            }

            // A handler, so the row stays hovered while the pointer is over its remove button.
            HoverHandler {
                onHoveredChanged: {
                    if (hovered)
                        root.hovered = row.entryId
                    else if (root.hovered === row.entryId)
                        root.hovered = ""
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: commands.open(row.entryId)
            }

            ContextMenuRegion {
                objectName: "historyRowMenu"
                anchors.fill: parent
                items: () => commands.rowMenu(row.entryId)
            }

            HistoryIcon {
                id: icon
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                host: row.host
            }

            Column {
                id: texts
                anchors.left: icon.right
                anchors.leftMargin: 9
                anchors.right: trailing.left
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                spacing: 1

                Text {
                    objectName: "historyRowTitle"
                    width: parent.width
                    text: row.title !== "" ? row.title : row.host
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: Materials.primary(root.dark)
                }
                Text {
                    width: parent.width
                    text: row.host
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pointSize: 9.5 * 0.75
                    color: root.secondary
                }
            }

            Item {
                id: trailing
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                width: row.highlighted ? remove.width : timeText.implicitWidth
                height: parent.height

                Text {
                    id: timeText
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !row.highlighted
                    text: row.time
                    textFormat: Text.PlainText
                    font.pointSize: 9.5 * 0.75
                    color: root.secondary
                }
                Item {
                    id: remove
                    objectName: "historyRemove"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    visible: row.highlighted
                    Accessible.role: Accessible.Button
                    Accessible.name: Localization.L("Remove from History")
                    OrvoToolTip {
                        text: Localization.L("Remove from History")
                        shown: removeArea.containsMouse
                    }

                    Symbol {
                        anchors.centerIn: parent
                        name: "xmark.circle.fill"
                        size: 12
                        color: root.secondary
                    }
                    MouseArea {
                        id: removeArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: commands.removeVisit(row.entryId)
                    }
                }
            }
        }
    }

    Column {
        objectName: "historyEmpty"
        visible: list.count === 0
        anchors.top: divider.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        topPadding: Math.max(0, (height - implicitHeight) / 2)
        spacing: 6

        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "clock.arrow.circlepath"
            size: 26
            weight: Font.Light
            color: root.secondary
        }
        Text {
            objectName: "historyEmptyTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: Localization.L(root.query === "" ? "No History" : "No Results")
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: Materials.primary(root.dark)
        }
        Text {
            objectName: "historyEmptyLine"
            anchors.horizontalCenter: parent.horizontalCenter
            text: Localization.L(root.query === "" ? "Pages you visit appear here." : "Try a different search.")
            textFormat: Text.PlainText
            font.pixelSize: 10
            color: root.secondary
        }
    }
}
