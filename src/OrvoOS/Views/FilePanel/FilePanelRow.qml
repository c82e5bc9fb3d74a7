import QtQuick
import OrvoOS

// One row of the panel's list, 22 points tall: icon and name, size, kind and date. A selected row
// is filled with the accent and joins the selected rows above and below it into one shape;
// otherwise every second row is striped. Entries the request cannot take are greyed. While its
// entry is renamed, the name is an edit field.
Item {
    id: row

    required property int index
    required property url url
    required property string name
    required property string sizeText
    required property string kind
    required property string dateText
    required property bool selectable
    required property bool on
    required property bool joinsAbove
    required property bool joinsBelow

    property FolderPickerPanel panel
    property SidebarPalette colors
    property color accent: colors.accent

    readonly property bool striped: index % 2 === 1
    readonly property bool renaming: !!panel && panel.renaming.toString() === url.toString()
    readonly property color foreground: on ? "white"
                                           : selectable ? colors.primary
                                                        : Qt.rgba(colors.secondary.r, colors.secondary.g,
                                                                  colors.secondary.b, colors.secondary.a * 0.6)

    height: 22

    SelectedRowShape {
        objectName: "filePanelRowFill"
        anchors.fill: parent
        radius: 4
        joinsAbove: row.on && row.joinsAbove
        joinsBelow: row.on && row.joinsBelow
        color: row.on ? row.accent : row.striped ? PaneStyle.primaryColor(row.colors.dark, 0.04) : "transparent"
    }

    Row {
        anchors.fill: parent

        Item {
            id: nameColumn
            width: parent.width - 59.5 - 13.5 - 93.5 - 127.5
            height: parent.height

            FileIconItem {
                id: icon
                x: 8.5
                anchors.verticalCenter: parent.verticalCenter
                width: 15.5
                height: 15.5
                url: row.url
            }

            Text {
                objectName: "filePanelRowName"
                anchors.left: icon.right
                anchors.leftMargin: 7
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: !row.renaming
                text: row.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 10
                color: row.foreground
            }

            Loader {
                anchors.left: icon.right
                anchors.leftMargin: 7
                anchors.verticalCenter: parent.verticalCenter
                active: row.renaming
                sourceComponent: InlineRenameField {
                    objectName: "filePanelRenameField"
                    width: Math.min(220, nameColumn.width - 8.5 - 15.5 - 7)
                    height: 15
                    name: row.name
                    fontSize: 10
                    alignment: TextInput.AlignLeft
                    onCommitted: text => row.panel.rename(row.url, text)
                    onCancelled: row.panel.cancelRename()
                }
            }
        }

        Text {
            objectName: "filePanelRowSize"
            width: 59.5
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignRight
            text: row.sizeText
            textFormat: Text.PlainText
            maximumLineCount: 1
            font.pixelSize: 10
            color: row.foreground
        }

        Text {
            objectName: "filePanelRowKind"
            width: 13.5 + 93.5
            leftPadding: 13.5
            anchors.verticalCenter: parent.verticalCenter
            text: row.kind
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 10
            color: row.foreground
        }

        Text {
            objectName: "filePanelRowDate"
            width: 127.5
            anchors.verticalCenter: parent.verticalCenter
            text: row.dateText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 10
            color: row.foreground
        }
    }

    // Built rows tell the panel where they are, for the marquee.
    function report() {
        if (panel)
            panel.marquee.reportRowFrame(url, Qt.rect(x, y, width, height))
    }
    onXChanged: report()
    onYChanged: report()
    onWidthChanged: report()
    Component.onCompleted: report()
    Component.onDestruction: {
        if (panel)
            panel.marquee.withdrawRowFrame(url)
    }
}
