import QtQuick
import OrvoOS

// Storage: how full the computer's disk is, and what each standard folder of OrvoOS HD and its
// Trash take. The folders are measured afresh each time the pane is shown.
PageView {
    id: storagePage

    readonly property bool dark: SystemState.preferences.isDark
    // {total, free}; empty when the disk could not be read.
    property var volume: ({})
    // {name, bytes} per folder; empty until measured.
    property var sizes: []
    property int measurement: 0
    readonly property bool hasVolume: volume.total !== undefined

    title: "Storage"

    Component.onCompleted: {
        storagePage.volume = StorageMeasure.volume()
        storagePage.measurement = StorageMeasure.measure()
    }
    // A walk of a large disk goes on for long; nobody is left to see its answer.
    Component.onDestruction: StorageMeasure.stop(storagePage.measurement)

    Connections {
        target: StorageMeasure
        function onMeasured(measurement, sizes) {
            if (measurement === storagePage.measurement)
                storagePage.sizes = sizes
        }
    }

    Item {
        objectName: "storageVolume"
        width: parent.width
        height: 13 + volumeColumn.height + 13
        visible: storagePage.hasVolume

        CardBackground {
            anchors.fill: parent
            isDark: storagePage.dark
            cornerRadius: 8
        }

        Column {
            id: volumeColumn

            x: 13
            y: 13
            width: parent.width - 26
            spacing: 8

            Item {
                width: parent.width
                height: Math.max(diskName.implicitHeight, available.implicitHeight)

                Text {
                    id: diskName

                    objectName: "storageDiskName"
                    anchors.verticalCenter: parent.verticalCenter
                    // The volume's own label, never a key: a disk named "Open" stays "Open".
                    text: HostFacts.diskName()
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: PaneStyle.primaryColor(storagePage.dark, 1)
                }

                Text {
                    id: available

                    objectName: "storageAvailable"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: storagePage.hasVolume
                          ? Localization.LF("%@ available of %@", [
                                HostFacts.fileBytes(SystemState.preferences, storagePage.volume.free),
                                HostFacts.fileBytes(SystemState.preferences, storagePage.volume.total)])
                          : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    color: PaneStyle.secondaryColor(storagePage.dark)
                }
            }

            Rectangle {
                width: parent.width
                height: 8
                radius: 4
                color: PaneStyle.primaryColor(storagePage.dark, 0.1)

                Rectangle {
                    objectName: "storageUsed"
                    width: storagePage.hasVolume
                           ? parent.width * HostFacts.usedShare(storagePage.volume.total, storagePage.volume.free) : 0
                    height: parent.height
                    radius: 4
                    visible: width > 0
                    color: ControlLook.accent(storagePage.dark)
                }
            }
        }
    }

    Text {
        text: Localization.L("OrvoOS HD")
        textFormat: Text.PlainText
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: PaneStyle.primaryColor(storagePage.dark, 1)
    }

    SettingsGroup {
        objectName: "storageFolders"

        Row {
            objectName: "storageCalculating"
            visible: storagePage.sizes.length === 0
            padding: 12
            spacing: 8

            ProgressSpinner {
                anchors.verticalCenter: parent.verticalCenter
                width: 12
                height: 12
                color: PaneStyle.secondaryColor(storagePage.dark)
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Localization.L("Calculating…")
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: PaneStyle.secondaryColor(storagePage.dark)
            }
        }

        Repeater {
            model: storagePage.sizes

            Column {
                required property var modelData
                required property int index

                width: parent.width

                RowDivider {
                    visible: index > 0
                }
                InfoRow {
                    objectName: "storageRow"
                    title: modelData.name
                    value: HostFacts.fileBytes(SystemState.preferences, modelData.bytes)
                }
            }
        }
    }
}
