import QtQuick
import QtQuick.Templates as T
import OrvoOS

// The kit's help tag: a short label on a small card of thick material, in the system's font,
// above the item it is declared in, once the pointer has rested there for `delay`. Nothing is
// built until it is wanted, so a list of a thousand cells carries no popups.
Item {
    id: root

    property string text
    // Whether the tag is wanted, usually while the pointer is over the item.
    property bool shown: false
    // The host's usual delay before a help tag shows.
    property int delay: 1000

    Loader {
        active: root.shown && root.text !== ""
        sourceComponent: Item {
            T.ToolTip {
                id: tip
                objectName: "toolTip"
                readonly property bool dark: KitAppearance.dark

                parent: root.parent
                visible: true
                delay: root.delay
                text: root.text
                x: parent ? (parent.width - implicitWidth) / 2 : 0
                y: -implicitHeight - 4
                margins: 6
                leftPadding: 7
                rightPadding: 7
                topPadding: 3.5
                bottomPadding: 3.5
                // Long tags (addresses) wrap at a readable width.
                implicitWidth: Math.min(contentItem.implicitWidth, 320) + leftPadding + rightPadding
                implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
                closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
                             | T.Popup.CloseOnReleaseOutsideParent

                contentItem: Text {
                    text: tip.text
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: PaneStyle.primaryColor(tip.dark, 1)
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                }

                background: Item {
                    ShapeShadow {
                        anchors.fill: parent
                        cornerRadius: 6
                        shadowOpacity: 0.18
                        shadowRadius: 4
                        shadowY: 2
                    }
                    MaterialFill {
                        anchors.fill: parent
                        radius: 6
                        material: Materials.Thick
                        dark: tip.dark
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 6
                        color: "transparent"
                        border.width: 0.5
                        border.color: PaneStyle.primaryColor(tip.dark, 0.12)
                    }
                }

                enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 120 } }
                exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 120 } }
            }
        }
    }
}
