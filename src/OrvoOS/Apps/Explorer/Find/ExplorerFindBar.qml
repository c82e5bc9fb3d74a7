import QtQuick
import OrvoOS

// Searches the current tab's page for the typed text and says whether it found it. Every change
// of the query searches forwards; Return and Next step on, Previous steps back.
Item {
    id: bar

    required property ExplorerWindow window
    readonly property ExplorerModel model: bar.window.model
    readonly property bool dark: bar.window.dark

    implicitHeight: 30.5

    // Made when the bar first opens, then kept.
    Loader {
        anchors.fill: parent
        active: (bar.model !== null && bar.model.find.visible) || status === Loader.Ready
        sourceComponent: Item {
            Rectangle {
                anchors.fill: parent
                color: Materials.fill(Materials.Thin, bar.dark)
            }

            Row {
                x: 12
                width: parent.width - 24
                height: parent.height
                spacing: 7

                Symbol {
                    id: glass
                    anchors.verticalCenter: parent.verticalCenter
                    name: "magnifyingglass"
                    size: 11
                    color: PaneStyle.secondaryColor(bar.dark)
                }

                OrvoTextField {
                    id: field
                    objectName: "explorerFindField"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - glass.width - (result.visible ? result.width + 7 : 0) - 3 * 24 - 4 * 7
                    height: parent.height
                    prompt: "Find in page"
                    text: bar.model ? bar.model.find.text : ""
                    font.pixelSize: 11
                    textColor: PaneStyle.primaryColor(bar.dark, 1)
                    placeholderColor: PaneStyle.primaryColor(bar.dark, 0.35)
                    focused: bar.window.findBar.focused
                    onEdited: text => {
                        bar.model.find.text = text
                        bar.model.find.search(false)
                    }
                    onFocusedEdited: focused => bar.window.findBar.focused = focused
                    onSubmitted: bar.model.find.search(false)
                }

                Text {
                    id: result
                    objectName: "explorerFindResult"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: bar.model !== null && bar.model.find.found !== "none" && bar.model.find.text !== ""
                    text: bar.model !== null && bar.model.find.found === "found" ? Localization.L("Found") : Localization.L("Not found")
                    textFormat: Text.PlainText
                    font.pointSize: 9.5 * 0.75
                    color: bar.model !== null && bar.model.find.found === "found" ? PaneStyle.secondaryColor(bar.dark) : "#ff3b30"
                }

                ExplorerToolButton {
                    objectName: "explorerFindPrevious"
                    anchors.verticalCenter: parent.verticalCenter
                    diameter: 24
                    symbolSize: 11
                    symbolWeight: Font.Normal
                    symbol: "chevron.up"
                    dark: bar.dark
                    onClicked: bar.model.find.search(true)
                }
                ExplorerToolButton {
                    objectName: "explorerFindNext"
                    anchors.verticalCenter: parent.verticalCenter
                    diameter: 24
                    symbolSize: 11
                    symbolWeight: Font.Normal
                    symbol: "chevron.down"
                    dark: bar.dark
                    onClicked: bar.model.find.search(false)
                }
                ExplorerToolButton {
                    objectName: "explorerFindClose"
                    anchors.verticalCenter: parent.verticalCenter
                    diameter: 24
                    symbolSize: 11
                    symbolWeight: Font.Normal
                    symbol: "xmark"
                    dark: bar.dark
                    onClicked: bar.window.findBar.close()
                }
            }

            // Escape closes the bar, unless a field with an Escape of its own takes it first: the
            // find field to empty its query, the address field to give up the focus.
            Shortcut {
                sequence: "Escape"
                context: Qt.WindowShortcut
                enabled: bar.visible && bar.window.isFront
                onActivated: bar.window.findBar.close()
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Materials.primary(bar.dark, 0.1)
                opacity: 0.6
            }
        }
    }
}
