import QtQuick
import OrvoOS

// The alert sounds, each heard once when chosen; the chosen one has a check mark. Leaving the pane
// ends a preview that still plays.
PageView {
    id: pane

    readonly property bool dark: SystemState.preferences.isDark

    title: "Ringtone"

    RingtonePreview {
        id: preview
        system: SystemState
    }

    Item {
        width: parent.width
        height: list.height

        CardBackground {
            anchors.fill: parent
            isDark: pane.dark
            cornerRadius: 11
        }

        Column {
            id: list

            width: parent.width

            Repeater {
                model: preview.tones

                Column {
                    id: entry

                    required property string modelData
                    required property int index
                    readonly property bool chosen: SystemState.preferences.ringtone === modelData

                    width: list.width

                    RowDivider0 {
                        visible: entry.index > 0
                    }

                    PressableStyle {
                        objectName: "tone:" + entry.modelData
                        width: parent.width
                        height: 9.5 + nameText.implicitHeight + 9.5
                        scale: pressed ? 0.98 : 1
                        onClicked: preview.select(entry.modelData)

                        Row {
                            x: 12
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8

                            Text {
                                id: nameText

                                anchors.verticalCenter: parent.verticalCenter
                                text: Localization.L(entry.modelData)
                                textFormat: Text.PlainText
                                font.pixelSize: 12
                                font.weight: Font.Medium
                                color: PaneStyle.primaryColor(pane.dark, 1)
                            }
                            EqualizerBars {
                                objectName: "previewBars"
                                anchors.verticalCenter: parent.verticalCenter
                                visible: preview.previewing === entry.modelData
                                isAnimating: visible
                                color: ControlLook.accent(pane.dark)
                            }
                        }

                        Symbol {
                            objectName: "toneCheck"
                            anchors.right: parent.right
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            name: "checkmark"
                            size: 12
                            weight: Font.Bold
                            color: ControlLook.accent(pane.dark)
                            scale: entry.chosen ? 1 : 0.00001
                            opacity: entry.chosen ? 1 : 0

                            Behavior on scale {
                                NumberAnimation {
                                    duration: Motion.duration(0.2, 0.7)
                                    easing: Motion.easing(0.2, 0.7)
                                }
                            }
                            Behavior on opacity {
                                NumberAnimation {
                                    duration: Motion.duration(0.2, 0.7)
                                    easing: Motion.easing(0.2, 0.7)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
