import QtQuick
import OrvoOS

// The system volume and the way to the alert sound.
HeroPage {
    id: pane

    readonly property bool dark: SystemState.preferences.isDark

    page: "sound"

    // Only for the volume's text: this pane previews nothing.
    RingtonePreview {
        id: tones
    }

    Item {
        width: parent.width
        height: volumeColumn.height + 24

        CardBackground {
            anchors.fill: parent
            isDark: pane.dark
            cornerRadius: 8
        }

        Column {
            id: volumeColumn

            x: 12
            y: 12
            width: parent.width - 24
            spacing: 7

            Text {
                text: Localization.L("Output Volume")
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: PaneStyle.primaryColor(pane.dark, 1)
            }

            Row {
                width: parent.width
                spacing: 8

                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "speaker.fill"
                    size: 11
                    color: PaneStyle.secondaryColor(pane.dark)
                }
                GlassSlider {
                    objectName: "volumeSlider"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 3 * parent.spacing - 13 - 17 - 32.5
                    value: SystemState.preferences.volume
                    onMoved: value => SystemState.preferences.volume = value
                }
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "speaker.wave.3.fill"
                    size: 11
                    color: PaneStyle.secondaryColor(pane.dark)
                }
                Item {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 32.5
                    height: percent.height

                    MonospacedDigitsText {
                        id: percent

                        objectName: "volumePercent"
                        anchors.right: parent.right
                        text: tones.volumeText(SystemState.preferences.volume)
                        font.pixelSize: 10
                        color: PaneStyle.secondaryColor(pane.dark)
                    }
                }
            }
        }
    }

    SettingsGroup {
        NavRow {
            objectName: "ringtoneRow"
            width: parent.width
            title: "Ringtone"
            detail: SystemState.preferences.ringtone
            symbol: "music.note"
            tint: "#ff2d55"
            target: "ringtone"
        }
    }
}
