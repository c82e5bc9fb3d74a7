import QtQuick
import OrvoOS

// The content of the Text Editor's window: the title bar with the current document's title menu,
// the tabs while two or more documents are open, the format bar for a rich document, and the
// editor of the document on screen. Everything it shows is the model's, so a document opened
// anywhere shows here at once.
Rectangle {
    id: app

    readonly property bool dark: SystemState.preferences.isDark
    readonly property TextDocument current: TextEditModel.current

    color: PaneStyle.windowBackgroundColor(dark)

    // A window shown without documents starts one; leaving writes what has a file.
    Component.onCompleted: {
        if (TextEditModel.documents.length === 0)
            TextEditModel.newDocument()
    }
    Component.onDestruction: TextEditModel.saveAll()

    TextEditWindow {
        id: window

        model: TextEditModel
        system: SystemState
        files: FilesModel
    }

    TextEditShortcuts {
        current: app.current
    }

    Column {
        anchors.fill: parent

        TextEditTitleBar {
            id: titleBar

            width: parent.width
            document: app.current
            dark: app.dark
            onMenuRequested: ContextMenuCenter.show(window.titleMenu(app.current), window.titleMenuPoint())
        }

        TextEditTabs {
            id: tabs

            width: parent.width
            visible: TextEditModel.documents.length >= 2
            dark: app.dark
        }

        Loader {
            id: formatBar

            width: parent.width
            active: app.current !== null && app.current.isRich
            visible: active
            sourceComponent: FormatBar {
                dark: app.dark
            }
        }

        Item {
            width: parent.width
            height: parent.height - titleBar.height - (tabs.visible ? tabs.height : 0)
                    - (formatBar.visible ? formatBar.height : 0)

            // A new editor for each document shown: the document's controller outlives it.
            Repeater {
                model: app.current ? [app.current] : []

                TextEditorView {
                    required property TextDocument modelData

                    anchors.fill: parent
                    document: modelData
                    controller: TextEditModel.controller(modelData)
                    dark: app.dark
                }
            }
        }
    }
}
