import QtQuick
import OrvoOS

// One tab per open document in the model's order; a tap shows the document, the cross closes it
// whether or not it is shown.
Item {
    id: strip

    property bool dark: false

    height: 30

    Row {
        x: 10
        y: 4
        spacing: 3.5

        Repeater {
            model: TextEditModel.documents

            Rectangle {
                id: tab

                required property TextDocument modelData
                readonly property bool selected: TextEditModel.current === modelData

                objectName: "textEditTab"
                width: Math.min(170, content.implicitWidth + 17)
                height: 22
                radius: 6
                antialiasing: true
                color: selected ? PaneStyle.primaryColor(strip.dark, 0.10) : "transparent"

                MouseArea {
                    anchors.fill: parent
                    onClicked: TextEditModel.currentID = tab.modelData.id
                }

                Row {
                    id: content

                    x: 8.5
                    width: Math.min(implicitWidth, 170 - 17)
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4

                    Item {
                        objectName: "textEditTabClose"
                        width: 10
                        height: 16
                        anchors.verticalCenter: parent.verticalCenter

                        Symbol {
                            anchors.centerIn: parent
                            name: "xmark"
                            size: 7
                            weight: Font.Bold
                            color: PaneStyle.secondaryColor(strip.dark)
                            opacity: tab.selected ? 1 : 0.6
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: TextEditModel.close(tab.modelData)
                        }
                    }
                    Text {
                        objectName: "textEditTabName"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, 170 - 17 - 10 - 8 - 8)
                        text: tab.modelData.displayName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 10
                        font.weight: tab.selected ? Font.Medium : Font.Normal
                        color: PaneStyle.primaryColor(strip.dark, 1)
                    }
                    Rectangle {
                        objectName: "textEditTabDot"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: tab.modelData.edited
                        width: 4
                        height: 4
                        radius: 2
                        color: PaneStyle.secondaryColor(strip.dark)
                    }
                }
            }
        }
    }
}
