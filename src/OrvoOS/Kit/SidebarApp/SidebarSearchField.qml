import QtQuick
import OrvoOS

// The sidebar's search field: a rounded well with a magnifier, the text and, while there is text,
// a clear button. Escape empties a non-empty text.
Item {
    id: field

    property string text
    property SidebarPalette colors

    signal edited(string text)

    implicitHeight: 30

    Rectangle {
        width: parent.width
        height: 24
        radius: 6
        color: field.colors.searchFill

        Row {
            x: 9
            width: parent.width - 18
            height: parent.height
            spacing: 5

            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "magnifyingglass"
                size: 10
                color: field.colors.secondary
            }

            TextInput {
                id: input
                TextItemEditing.enabled: true

                objectName: "sidebarSearchInput"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 10 - 5 - (clearButton.visible ? clearButton.width + 5 : 0)
                text: field.text
                clip: true
                font.pointSize: field.colors.points(11)
                color: field.colors.primary
                selectByMouse: true
                onTextEdited: field.edited(text)
                Keys.onEscapePressed: event => {
                    if (text === "") {
                        event.accepted = false
                        return
                    }
                    field.edited("")
                }

                Text {
                    visible: input.text === ""
                    text: Localization.L("Search")
                    textFormat: Text.PlainText
                    font: input.font
                    color: field.colors.secondary
                }
            }

            Symbol {
                id: clearButton

                objectName: "sidebarSearchClear"
                anchors.verticalCenter: parent.verticalCenter
                visible: field.text !== ""
                name: "xmark.circle.fill"
                size: 10
                color: field.colors.secondary

                TapHandler {
                    onTapped: field.edited("")
                }
            }
        }
    }
}
