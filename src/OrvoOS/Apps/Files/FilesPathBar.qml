import QtQuick
import OrvoOS

// The strip at the foot of the Files content column: every folder from the disk's top down to the
// one shown. A click shows that folder; files dropped on one go into it.
Flickable {
    id: bar

    property SidebarPalette colors
    property FilesNavigation navigation

    height: 22
    clip: true
    contentWidth: components.width
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds

    Row {
        id: components

        height: bar.height
        leftPadding: 10
        rightPadding: 10
        spacing: 2.5

        Repeater {
            model: bar.navigation.pathList(FilesModel.current)

            Row {
                id: entry

                required property var modelData
                required property int index

                anchors.verticalCenter: parent.verticalCenter
                spacing: 2.5

                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: entry.index > 0
                    name: "chevron.right"
                    size: 7
                    weight: Font.Bold
                    color: PaneStyle.tertiaryColor(bar.colors.dark)
                }

                FolderDropTarget {
                    objectName: "filesPathComponent"
                    anchors.verticalCenter: parent.verticalCenter
                    width: label.width + 5
                    height: 18
                    folder: entry.modelData.url
                    springLoaded: false
                    cornerRadius: 3

                    PressableStyle {
                        anchors.fill: parent
                        scale: pressed ? 0.94 : 1
                        onClicked: FilesModel.goTo(entry.modelData.url, true)

                        Row {
                            id: label

                            x: 2.5
                            height: parent.height
                            spacing: 3.5

                            FileIconItem {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 12
                                height: 12
                                url: entry.modelData.url
                            }
                            Text {
                                objectName: "filesPathName"
                                anchors.verticalCenter: parent.verticalCenter
                                // Standard folders' names already read in the interface's language.
                                text: entry.modelData.name
                                textFormat: Text.PlainText
                                maximumLineCount: 1
                                font.pointSize: bar.colors.points(9.5)
                                color: bar.colors.primary
                            }
                        }
                    }
                }
            }
        }
    }
}
