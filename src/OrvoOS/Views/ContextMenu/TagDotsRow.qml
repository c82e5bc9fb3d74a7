import QtQuick
import OrvoOS

// The seven tag colours as dots. A chosen colour shows a check mark, turning into a cross under
// the pointer; an unchosen one shows a plus under the pointer.
Item {
    id: row

    // The chosen colours' raw values.
    property var selected: []
    // The colour under the pointer; "" for none.
    property string hover
    signal toggled(string tag)
    signal entered()

    implicitWidth: dots.implicitWidth + 20
    implicitHeight: dots.implicitHeight + 10
    width: parent ? parent.width : implicitWidth

    HoverHandler {
        onHoveredChanged: if (hovered) row.entered()
    }

    Row {
        id: dots
        x: 10
        y: 5
        spacing: 6

        Repeater {
            model: TagColors.allCases

            Item {
                id: dot
                required property string modelData
                readonly property bool chosen: row.selected.indexOf(modelData) >= 0
                readonly property bool pointed: row.hover === modelData

                objectName: "tagDot" + modelData
                width: 13
                height: 13
                scale: pointed ? 1.2 : 1
                Behavior on scale {
                    SpringNumberAnimation { spring: Springs.tagDotHover }
                }

                TagDot {
                    anchors.fill: parent
                    tag: dot.modelData
                }
                Symbol {
                    objectName: "tagMark"
                    anchors.centerIn: parent
                    size: 6
                    weight: Font.ExtraBold
                    color: "white"
                    name: dot.chosen ? (dot.pointed ? "xmark" : "checkmark") : (dot.pointed ? "plus" : "")
                }

                HoverHandler {
                    id: pointer
                    onHoveredChanged: {
                        if (hovered)
                            row.hover = dot.modelData
                        else if (row.hover === dot.modelData)
                            row.hover = ""
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: row.toggled(dot.modelData)
                }
                OrvoToolTip {
                    text: Localization.L(dot.modelData)
                    shown: pointer.hovered
                    delay: 800
                }
            }
        }
    }
}
