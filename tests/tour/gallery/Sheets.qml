import QtQuick
import OrvoOS

GalleryGroup {
    title: "Sheets"

    GallerySample {
        title: "Welcome card"
        variants: ["normal"]

        WelcomeCard {
            width: 320
            app: "music"
            title: "Welcome to Music"
            message: "Add songs from your folders and they show up here, sorted by artist and album."
        }
    }

    GallerySample {
        title: "Sheet"
        variants: ["normal", "inactive"]

        Item {
            width: 360
            height: 220

            PageView {
                anchors.fill: parent
                title: "Software Update"

                SettingRow {
                    width: parent.width
                    title: "Beta updates"
                    symbol: "gearshape.fill"
                    SwitchBody { isOn: true }
                }
            }

            OrvoSheet {
                anchors.fill: parent
                isPresented: true
                card: Column {
                    padding: 18
                    spacing: 12

                    Text {
                        width: 240
                        text: "Join the beta channel?"
                        wrapMode: Text.Wrap
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: PaneStyle.primaryColor(SystemState.preferences.isDark, 1)
                    }
                    Text {
                        width: 240
                        text: "Beta updates may be less stable."
                        wrapMode: Text.Wrap
                        font.pixelSize: 11
                        color: PaneStyle.secondaryColor(SystemState.preferences.isDark)
                    }
                    PillButton {
                        anchors.right: parent.right
                        anchors.rightMargin: 18
                        title: "Join"
                        prominent: true
                    }
                }
            }
        }
    }
}
