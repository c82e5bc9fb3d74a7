import QtQuick
import OrvoOS

// The row of formatting controls over a rich document. It shows the selection's format as the
// model publishes it and sends every change to the editor of the document on screen; it keeps
// nothing of its own but the size field's text.
Item {
    id: bar

    property bool dark: false
    readonly property var format: TextEditModel.format
    readonly property RichTextController editor: TextEditModel.editor
    readonly property color primary: PaneStyle.primaryColor(dark, 1)
    readonly property color chipColor: PaneStyle.primaryColor(dark, 0.08)
    property string sizeText: barModel.sizeText(format.size, true)
    property bool sizeFocused: false
    // The size the field last followed: only a change of it rewrites the field.
    property real followedSize: 0

    Component.onCompleted: followedSize = format.size

    implicitHeight: 27 + 7
    height: implicitHeight

    FormatBarModel {
        id: barModel

        model: TextEditModel
    }

    Connections {
        target: TextEditModel
        function onFormatChanged() {
            if (TextEditModel.format.size === bar.followedSize)
                return
            bar.followedSize = TextEditModel.format.size
            bar.sizeText = barModel.sizeText(TextEditModel.format.size, false)
        }
    }

    onSizeFocusedChanged: {
        if (!sizeFocused)
            commitSize()
    }

    // Sends the typed size; the field then shows what the editor publishes, unless the text was
    // no size at all and goes back to the current one.
    function commitSize() {
        const typed = bar.sizeText
        const shown = barModel.applySize(typed)
        if (shown !== typed)
            bar.sizeText = shown
    }

    component Chip: Rectangle {
        radius: 8
        antialiasing: true
        color: bar.chipColor
    }

    component Divider: Rectangle {
        width: 1
        height: 13.5
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        color: PaneStyle.primaryColor(bar.dark, 0.15)
    }

    component SquareButton: Item {
        id: square

        property string symbol
        property bool on: false
        property int weight: Font.DemiBold
        signal pressed()

        width: 25.5
        height: 24
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined

        Rectangle {
            anchors.fill: parent
            radius: 6
            antialiasing: true
            color: square.on ? Qt.rgba(ControlLook.accent(bar.dark).r, ControlLook.accent(bar.dark).g,
                                       ControlLook.accent(bar.dark).b, 0.9) : "transparent"
        }
        Symbol {
            anchors.centerIn: parent
            name: square.symbol
            size: 11
            weight: square.weight
            color: square.on ? "white" : bar.primary
        }
        MouseArea {
            anchors.fill: parent
            onClicked: square.pressed()
        }
    }

    component Tip: OrvoToolTip {
        shown: hover.hovered
        HoverHandler {
            id: hover
        }
    }

    Row {
        x: 10
        width: parent.width - 20
        height: 27
        spacing: 5

        Chip {
            width: style.implicitWidth + 4
            height: 27

            Row {
                id: style

                x: 2
                height: parent.height

                SquareButton {
                    objectName: "formatBold"
                    symbol: "bold"
                    on: bar.format.bold
                    onPressed: if (bar.editor) bar.editor.toggle(RichTextController.Trait.bold, !bar.format.bold)
                }
                Divider {}
                SquareButton {
                    objectName: "formatItalic"
                    symbol: "italic"
                    on: bar.format.italic
                    onPressed: if (bar.editor) bar.editor.toggle(RichTextController.Trait.italic, !bar.format.italic)
                }
                Divider {}
                SquareButton {
                    objectName: "formatUnderline"
                    symbol: "underline"
                    on: bar.format.underline
                    onPressed: if (bar.editor) bar.editor.setUnderline(!bar.format.underline)
                }
                Divider {}
                SquareButton {
                    objectName: "formatStrike"
                    symbol: "strikethrough"
                    on: bar.format.strike
                    onPressed: if (bar.editor) bar.editor.setStrike(!bar.format.strike)
                }
            }
        }

        OrvoMenuButton {
            objectName: "formatColor"
            width: 27
            height: 27
            items: () => barModel.colorMenu()

            Chip {
                anchors.fill: parent

                Rectangle {
                    anchors.centerIn: parent
                    width: 18.5
                    height: 18.5
                    radius: 3
                    antialiasing: true
                    color: bar.format.color.valid ? bar.format.color : bar.primary
                    border.width: 0.5
                    border.color: PaneStyle.primaryColor(bar.dark, 0.2)
                }
            }
            Tip {
                text: Localization.L("Text Colour")
            }
        }

        OrvoMenuButton {
            objectName: "formatHighlight"
            width: 27
            height: 27
            items: () => barModel.highlightMenu()

            Chip {
                anchors.fill: parent

                Symbol {
                    anchors.centerIn: parent
                    name: "highlighter"
                    size: 11
                    color: bar.primary
                }
            }
            Tip {
                text: Localization.L("Highlight")
            }
        }

        OrvoPicker {
            objectName: "formatFamily"
            options: barModel.families
            selection: bar.format.family
            title: option => String(option)
            onSelected: option => {
                if (bar.editor)
                    bar.editor.setFamily(option)
            }
        }

        OrvoPicker {
            objectName: "formatFace"
            options: barModel.faces(bar.format.family)
            selection: bar.format.face
            title: option => String(option)
            onSelected: option => {
                if (bar.editor)
                    bar.editor.setFace(option, bar.format.family)
            }
        }

        Chip {
            width: sizeRow.implicitWidth + 14
            height: 27

            Row {
                id: sizeRow

                x: 7
                height: parent.height

                OrvoTextField {
                    id: sizeField

                    objectName: "formatSizeField"
                    width: 25.5
                    height: parent.height
                    text: bar.sizeText
                    focused: bar.sizeFocused
                    font: Qt.font({ pixelSize: 11 })
                    onEdited: value => bar.sizeText = value
                    onFocusedEdited: value => bar.sizeFocused = value
                    onSubmitted: bar.commitSize()
                }
                OrvoMenuButton {
                    objectName: "formatSizeMenu"
                    width: 12
                    height: parent.height
                    items: () => barModel.sizeMenu()

                    Symbol {
                        anchors.centerIn: parent
                        name: "chevron.down"
                        size: 8.5
                        weight: Font.Bold
                        color: bar.primary
                    }
                }
            }
        }

        Chip {
            width: alignRow.implicitWidth + 4
            height: 27

            Row {
                id: alignRow

                x: 2
                height: parent.height

                Repeater {
                    model: [
                        { symbol: "text.alignleft", alignment: 0 },
                        { symbol: "text.aligncenter", alignment: 1 },
                        { symbol: "text.alignright", alignment: 2 },
                        { symbol: "text.justify", alignment: 3 }
                    ]

                    SquareButton {
                        required property var modelData

                        width: 29
                        symbol: modelData.symbol
                        weight: Font.Normal
                        on: bar.format.alignment === modelData.alignment
                        onPressed: if (bar.editor) bar.editor.align(modelData.alignment)
                    }
                }
            }
        }

        OrvoMenuButton {
            objectName: "formatLists"
            height: 27
            width: listsLabel.implicitWidth + 17
            items: () => barModel.listMenu()

            Chip {
                anchors.fill: parent

                Row {
                    id: listsLabel

                    anchors.centerIn: parent
                    spacing: 5

                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "list.bullet"
                        size: 11
                        color: bar.primary
                    }
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron.down"
                        size: 7.5
                        weight: Font.Bold
                        color: bar.primary
                    }
                }
            }
            Tip {
                text: Localization.L("Lists")
            }
        }

        OrvoMenuButton {
            objectName: "formatLineSpacing"
            height: 27
            width: spacingLabel.implicitWidth + 17
            items: () => barModel.spacingMenu()

            Chip {
                anchors.fill: parent

                Row {
                    id: spacingLabel

                    anchors.centerIn: parent
                    spacing: 5

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: barModel.spacingText(bar.format.lineSpacing)
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        color: bar.primary
                    }
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron.up.chevron.down"
                        size: 7.5
                        weight: Font.Bold
                        color: bar.primary
                    }
                }
            }
            Tip {
                text: Localization.L("Line Spacing")
            }
        }
    }
}
