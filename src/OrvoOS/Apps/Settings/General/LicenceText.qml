import QtQuick
import OrvoOS

// A closed disclosure of a notice file's text: its label opens a scrolling box of the text, read
// from the file, off the main thread, when it opens.
Column {
    id: licence

    // A localisation key.
    property string label
    property string file
    property bool expanded: false

    readonly property bool dark: SystemState.preferences.isDark

    width: parent ? parent.width : implicitWidth
    spacing: 5

    Row {
        objectName: "licenceToggle"
        spacing: 4

        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.right"
            size: 8
            weight: Font.DemiBold
            rotation: licence.expanded ? 90 : 0
            color: PaneStyle.secondaryColor(licence.dark)
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: Localization.L(licence.label)
            textFormat: Text.PlainText
            font.pointSize: 10.5 * 0.75
            color: PaneStyle.primaryColor(licence.dark, 1)
        }

        TapHandler {
            onTapped: licence.expanded = !licence.expanded
        }
    }

    NoticeReading {
        id: reading

        file: licence.expanded ? licence.file : ""
        engineFrameworks: Browser ? Browser.engineFrameworks : ""
    }

    Loader {
        width: licence.width
        active: licence.expanded
        visible: active

        sourceComponent: Rectangle {
            objectName: "licenceBox"
            height: 220
            radius: 6
            color: PaneStyle.primaryColor(licence.dark, 0.05)

            Flickable {
                id: scroller

                anchors.fill: parent
                contentWidth: width
                contentHeight: noticeText.height + 16
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                TextEdit {
                    id: noticeText
                    TextItemEditing.enabled: true

                    objectName: "licenceText"
                    x: 8
                    y: 8
                    width: scroller.width - 16
                    text: reading.text
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font.family: "monospace"
                    font.pixelSize: 9
                    color: PaneStyle.primaryColor(licence.dark, 1)
                    selectionColor: ControlLook.accent(licence.dark)
                }
            }
        }
    }
}
