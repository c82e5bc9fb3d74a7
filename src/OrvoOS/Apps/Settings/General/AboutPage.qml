import QtQuick
import OrvoOS

// About: the product with its version and build, what is new, and the computer it runs on.
PageView {
    id: aboutPage

    readonly property bool dark: SystemState.preferences.isDark

    title: "About"

    Item {
        id: productCard

        objectName: "aboutProduct"
        width: parent.width
        height: 15.5 + Math.max(badge.height, productTexts.height) + 15.5

        CardBackground {
            anchors.fill: parent
            isDark: aboutPage.dark
            cornerRadius: 11
        }

        OrvoBadge {
            id: badge

            x: 15.5
            anchors.verticalCenter: parent.verticalCenter
            size: 54.5
        }

        Column {
            id: productTexts

            x: badge.x + badge.width + 15.5
            anchors.verticalCenter: parent.verticalCenter
            width: productCard.width - x - 15.5
            spacing: 3.5

            Row {
                spacing: 5

                OrvoTitle {
                    anchors.verticalCenter: parent.verticalCenter
                    name: " X " + RunningBuild.version
                    size: 17
                    color: PaneStyle.primaryColor(aboutPage.dark, 1)
                }

                Rectangle {
                    objectName: "aboutLabelChip"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: RunningBuild.label !== ""
                    width: chipText.implicitWidth + 12
                    height: chipText.implicitHeight + 4
                    radius: 4
                    color: ControlLook.accent(aboutPage.dark)

                    Text {
                        id: chipText

                        anchors.centerIn: parent
                        text: Localization.L(RunningBuild.label)
                        textFormat: Text.PlainText
                        font.pointSize: 8.5 * 0.75
                        font.bold: true
                        color: "white"
                    }
                }
            }

            Text {
                objectName: "aboutVersion"
                width: parent.width
                text: Localization.LF("Version %@ (Build %lld)", [RunningBuild.version, RunningBuild.build])
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 10
                color: PaneStyle.secondaryColor(aboutPage.dark)
            }
        }
    }

    AboutFeature {
        title: "Prismel"
        symbol: "sparkles"
        text: "A new design with Prismel brings hardware and software together like never before, so everything you do feels more vibrant and expressive — yet instantly familiar. We also redevised the Control Console so that you can get actions accessed more straightforwardly."
    }

    AboutFeature {
        title: "Dark Mode"
        symbol: "moon.stars.fill"
        text: "A beautiful new dark color scheme that delivers a great viewing experience especially in low-light environments."
    }

    AboutFeature {
        title: "Dynamic Desktop"
        symbol: "sun.horizon.fill"
        text: "Sixteen desert wallpapers follow the time of day, and Appearance can switch between light and dark automatically."
    }

    Item {
        objectName: "aboutSystem"
        width: parent.width
        height: facts.height

        CardBackground {
            anchors.fill: parent
            isDark: aboutPage.dark
            cornerRadius: 11
        }

        Column {
            id: facts

            width: parent.width

            AboutInfoLine {
                title: "Host"
                value: HostFacts.hostName()
            }
            Rectangle {
                x: 12
                width: parent.width - 12
                height: 1
                color: PaneStyle.primaryColor(aboutPage.dark, 0.1)
            }
            AboutInfoLine {
                title: "System"
                value: HostFacts.systemName()
            }
            Rectangle {
                x: 12
                width: parent.width - 12
                height: 1
                color: PaneStyle.primaryColor(aboutPage.dark, 0.1)
            }
            AboutInfoLine {
                title: "Memory"
                value: HostFacts.memory(SystemState.preferences)
            }
        }
    }
}
