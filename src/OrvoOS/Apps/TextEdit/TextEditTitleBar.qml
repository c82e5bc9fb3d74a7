import QtQuick
import OrvoOS

// The window's title row: room for the window controls, then the current document's name, its
// edited mark and the chevron of its title menu. No document shows no title.
Item {
    id: bar

    property TextDocument document
    property bool dark: false
    signal menuRequested()

    height: 37.5

    Row {
        x: 10
        height: parent.height
        spacing: 5

        Item {
            width: 61
            height: 1
        }

        Item {
            id: titleButton

            objectName: "textEditTitleButton"
            visible: bar.document !== null
            width: title.implicitWidth
            height: parent.height

            Row {
                id: title

                anchors.verticalCenter: parent.verticalCenter
                spacing: 3.5

                Text {
                    objectName: "textEditTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: bar.document ? bar.document.displayName : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: PaneStyle.primaryColor(bar.dark, 0.75)
                }
                Text {
                    objectName: "textEditEdited"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: bar.document !== null && bar.document.edited
                    text: Localization.L("— Edited")
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: PaneStyle.secondaryColor(bar.dark)
                }
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.down"
                    size: 8.5
                    weight: Font.Bold
                    color: PaneStyle.secondaryColor(bar.dark)
                }
            }

            MouseArea {
                anchors.fill: parent
                onClicked: bar.menuRequested()
            }
        }
    }
}
