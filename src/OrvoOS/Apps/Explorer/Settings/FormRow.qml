import QtQuick
import OrvoOS

// One labelled row of a settings form: the label and a localised ":" at the trailing edge of a
// 178.5-point column, then the control in a 255-point column. An empty label shows nothing; a
// label longer than its column, as translations make some, wraps onto more lines.
Item {
    id: row

    property string label: ""
    default property alias control: controlColumn.data
    readonly property bool dark: SystemState.preferences.isDark

    width: 442
    implicitHeight: Math.max(labelText.implicitHeight, controlColumn.childrenRect.height)

    Text {
        id: labelText
        objectName: "formRowLabel"
        width: 178.5
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignRight
        text: row.label === "" ? "" : Localization.L(row.label) + Localization.L(":")
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: Materials.primary(row.dark)
        wrapMode: Text.Wrap
    }

    Item {
        id: controlColumn
        x: 178.5 + 8.5
        width: 255
        height: childrenRect.height
        anchors.verticalCenter: parent.verticalCenter
    }
}
