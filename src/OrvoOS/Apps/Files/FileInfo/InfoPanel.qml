import QtQuick
import OrvoOS

// The Get Info panel of the Files window: the item's icon, name and size, its general facts and
// its tag colours as toggles, over a dimmed backdrop that closes it when clicked.
Item {
    id: root

    property var item
    readonly property bool factsRead: info.factsRead
    readonly property bool calculating: info.calculating
    readonly property bool dark: SystemState.preferences.isDark
    readonly property color primary: PaneStyle.primaryColor(dark, 1)
    readonly property color secondary: PaneStyle.secondaryColor(dark)

    signal close()

    FileInfo {
        id: info
        item: root.item
    }

    Rectangle {
        objectName: "infoBackdrop"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.2)

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onClicked: root.close()
            onWheel: wheel => wheel.accepted = true
        }
    }

    Item {
        id: card

        objectName: "infoPanel"
        anchors.centerIn: parent
        width: 272
        height: stack.implicitHeight

        ShapeShadow {
            anchors.fill: parent
            cornerRadius: 12.5
            shadowOpacity: 0.3
            shadowRadius: 25.5
            shadowY: 12
        }

        GlassBackground {
            anchors.fill: parent
            cornerRadius: 12.5
            isDark: root.dark
        }

        // Clicks inside the panel stay there.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
        }

        Column {
            id: stack

            width: parent.width
            padding: 15.5
            spacing: 10

            Row {
                width: parent.width - 31
                spacing: 10

                FileIconItem {
                    id: icon
                    anchors.verticalCenter: parent.verticalCenter
                    width: 47.5
                    height: 47.5
                    url: info.url
                }

                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - icon.width - closeButton.width - 20
                    spacing: 2.5

                    Text {
                        objectName: "infoName"
                        width: parent.width
                        text: info.name
                        textFormat: Text.PlainText
                        wrapMode: Text.WrapAnywhere
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font.pointSize: 12 * 0.75
                        font.weight: Font.DemiBold
                        color: root.primary
                    }

                    Text {
                        objectName: "infoSizeLine"
                        width: parent.width
                        text: info.calculating ? Localization.L("Calculating…")
                                               : info.missing ? Localization.L("The item can’t be found.")
                                                              : info.sizeText
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pointSize: 9.5 * 0.75
                        color: root.secondary
                    }
                }

                PanelCloseButton {
                    id: closeButton
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: root.close()
                }
            }

            Rectangle {
                width: parent.width - 31
                height: 1
                color: PaneStyle.primaryColor(root.dark, 0.1)
            }

            Text {
                text: Localization.L("General")
                textFormat: Text.PlainText
                font.pointSize: 10 * 0.75
                font.weight: Font.DemiBold
                color: root.primary
            }

            Grid {
                id: facts

                objectName: "infoFacts"
                // The labels' column is as wide as its widest label.
                readonly property real labelWidth: Math.max(kindLabel.implicitWidth, sizeLabel.implicitWidth,
                    whereLabel.implicitWidth, createdLabel.implicitWidth, modifiedLabel.implicitWidth,
                    info.original !== "" ? originalLabel.implicitWidth : 0)
                readonly property real valueWidth: stack.width - 31 - labelWidth - columnSpacing

                columns: 2
                columnSpacing: 12
                rowSpacing: 6

                FactLabel { id: kindLabel; key: "Kind:" }
                FactValue { objectName: "infoKind"; text: info.kind }
                FactLabel { id: sizeLabel; key: "Size:" }
                FactValue {
                    objectName: "infoSize"
                    text: info.calculating ? Localization.L("Calculating…")
                                           : info.missing ? "--" : Localization.LF("%@ on disk", [info.sizeText])
                }
                FactLabel { id: whereLabel; key: "Where:" }
                FactValue { objectName: "infoWhere"; text: info.whereText }
                FactLabel { id: createdLabel; key: "Created:" }
                FactValue { objectName: "infoCreated"; text: info.factsRead ? info.created : "--" }
                FactLabel { id: modifiedLabel; key: "Modified:" }
                FactValue { objectName: "infoModified"; text: info.factsRead ? info.modified : "--" }
                FactLabel { id: originalLabel; key: "Original:"; visible: info.original !== "" }
                FactValue { objectName: "infoOriginal"; text: info.original; visible: info.original !== "" }
            }

            Rectangle {
                width: parent.width - 31
                height: 1
                color: PaneStyle.primaryColor(root.dark, 0.1)
            }

            Text {
                text: Localization.L("Tags")
                textFormat: Text.PlainText
                font.pointSize: 10 * 0.75
                font.weight: Font.DemiBold
                color: root.primary
            }

            Row {
                spacing: 7

                Repeater {
                    model: TagColors.allCases

                    Item {
                        id: toggle

                        required property string modelData
                        readonly property bool carried: FileOperations.tagsVersion >= 0
                                                        && FileOperations.tagColorsOf(info.url).indexOf(modelData) >= 0

                        objectName: "infoTag" + modelData
                        width: 13.5
                        height: 13.5

                        Rectangle {
                            anchors.fill: parent
                            radius: width / 2
                            antialiasing: true
                            color: TagColors.color(toggle.modelData, root.dark)
                        }

                        Symbol {
                            anchors.centerIn: parent
                            visible: toggle.carried
                            name: "checkmark"
                            size: 7
                            weight: Font.Black
                            color: "white"
                        }

                        MouseArea {
                            id: press
                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: FileOperations.toggleTag(toggle.modelData, [info.url])
                        }

                        OrvoToolTip {
                            text: Localization.L(toggle.modelData)
                            shown: press.containsMouse
                            delay: 800
                        }
                    }
                }
            }
        }
    }

    component FactLabel: Text {
        property string key
        textFormat: Text.PlainText
        width: facts.labelWidth
        horizontalAlignment: Text.AlignRight
        text: Localization.L(key)
        font.pointSize: 10 * 0.75
        color: root.secondary
    }

    component FactValue: TextEdit {
        TextItemEditing.enabled: true
        textFormat: TextEdit.PlainText
        width: facts.valueWidth
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.WrapAnywhere
        font.pointSize: 10 * 0.75
        color: root.primary
        selectionColor: ControlLook.accent(root.dark)
        // At most two lines.
        height: Math.min(implicitHeight, 2 * fontMetrics.height + 1)
        clip: true

        FontMetrics {
            id: fontMetrics
            font.pointSize: 10 * 0.75
        }
    }
}
