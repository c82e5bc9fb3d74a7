import QtQuick
import OrvoOS

// A titled group of tiles. With a count, the header offers to show all of them or fewer.
Column {
    id: section

    // A localisation key.
    property string title
    // The number of tiles behind the Show All button; 0 shows no button.
    property int count: 0
    property bool expanded: false
    default property alias content: holder.data

    signal toggled()

    readonly property bool dark: SystemState.preferences.isDark

    width: parent ? parent.width : 0
    spacing: 6
    bottomPadding: 6

    Item {
        width: parent.width
        height: Math.max(titleText.height, toggle.height)

        Text {
            id: titleText

            anchors.baseline: parent.top
            anchors.baselineOffset: font.pixelSize
            text: Localization.L(section.title)
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: PaneStyle.primaryColor(section.dark, 1)
        }

        PressableStyle {
            id: toggle

            objectName: "showAllToggle"
            anchors.right: parent.right
            anchors.bottom: titleText.bottom
            width: toggleText.implicitWidth
            height: toggleText.implicitHeight
            visible: section.count > 0
            onClicked: section.toggled()

            Text {
                id: toggleText

                text: section.expanded ? Localization.L("Show Less")
                                       : Localization.L("Show All") + " (" + section.count + ")"
                textFormat: Text.PlainText
                font.pointSize: 10.5 * 0.75
                color: PaneStyle.secondaryColor(section.dark)
            }
        }
    }

    Item {
        id: holder

        width: parent.width
        height: childrenRect.height
    }
}
