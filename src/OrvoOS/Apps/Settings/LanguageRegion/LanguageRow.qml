import QtQuick
import OrvoOS

// One preferred language: its own name, and its name in the interface language. A click selects
// it, a drag of at least 4 points reorders it, and its menu edits the list.
Item {
    id: row

    required property string code
    required property LanguageListModel list
    // The row's place while nothing is dragged.
    required property int index

    readonly property bool dark: SystemState.preferences.isDark
    readonly property int shownIndex: {
        const shown = list.shownLanguages
        for (let i = 0; i < shown.length; ++i) {
            if (shown[i] === code)
                return i
        }
        return -1
    }
    readonly property bool primary: shownIndex === 0
    readonly property bool selected: list.selectedLanguage === code
    readonly property bool dragged: list.dragLang === code

    width: parent ? parent.width : 0
    height: 26
    // The dragged row stays under the pointer; the others move to their slots around it.
    y: dragged ? list.dragFrom * 26 + list.dragOffset : Math.max(0, shownIndex) * 26
    z: dragged ? 1 : 0

    Behavior on y {
        enabled: !row.dragged || row.list.settling
        NumberAnimation {
            duration: row.dragged ? Motion.duration(0.18, 0.85) : Motion.duration(0.2, 0.8)
            easing: row.dragged ? Motion.easing(0.18, 0.85) : Motion.easing(0.2, 0.8)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: row.selected ? ControlLook.accent(row.dark)
                            : row.dragged ? PaneStyle.windowBackgroundColor(row.dark) : "transparent"
    }

    Text {
        objectName: "languageNativeName"
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, row.width / 2 - 12)
        text: row.list.nativeName(row.code)
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 11
        color: row.selected ? "white" : PaneStyle.primaryColor(row.dark, 1)
    }

    Text {
        objectName: "languageLocalName"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, row.width / 2 - 12)
        horizontalAlignment: Text.AlignRight
        text: row.list.secondaryName(row.code, row.primary)
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 11
        color: row.selected ? Qt.rgba(1, 1, 1, 0.85) : PaneStyle.secondaryColor(row.dark)
    }

    MouseArea {
        objectName: "languageRowArea"
        anchors.fill: parent
        preventStealing: true

        property real startY: 0
        property bool dragging: false

        onPressed: mouse => {
            startY = mapToItem(row.parent, mouse.x, mouse.y).y
            dragging = false
        }
        onPositionChanged: mouse => {
            if (row.list.languages.length < 2)
                return
            const translation = mapToItem(row.parent, mouse.x, mouse.y).y - startY
            if (!dragging && Math.abs(translation) < 4)
                return
            dragging = true
            row.list.dragMoved(row.code, translation)
        }
        onReleased: {
            if (dragging)
                row.list.dragEnded()
            dragging = false
        }
        onCanceled: {
            if (dragging)
                row.list.dragEnded()
            dragging = false
        }
        onClicked: {
            if (!dragging)
                row.list.toggleSelection(row.code)
        }
    }

    ContextMenuRegion {
        objectName: "languageRowMenu"
        anchors.fill: parent
        items: () => row.list.rowMenu(row.code)
    }
}
