import QtQuick
import QtQuick.Layouts
import OrvoOS

// An announcement of services to come: nothing to set, nothing sent. The hero card's gradient
// swings back and forth while the page is shown.
PageView {
    id: pane

    readonly property bool dark: SystemState.preferences.isDark
    // 0 runs the gradient bottom-left to top-right, 1 top-left to bottom-right.
    property real glow: 0

    title: "Orvo +"
    subtitle: "Your ultimate OrvoOS experience"

    // Seconds the page has been swinging its gradient.
    property real swing: 0
    property renderBudget unlimitedBudget

    // A full swing one way takes the settle time of a 3 s critically damped spring; the
    // gradient eases in and out at both ends and only moves while the window's budget allows.
    // A slow swing reads as smooth at 30 frames a second, and costs a quarter of 120.
    FrameTicker {
        id: ticker
        objectName: "glowTicker"
        maximum: 30
        budget: pane.WindowEnvironment.renderBudget !== undefined ? pane.WindowEnvironment.renderBudget
                                                                 : pane.unlimitedBudget
        pausedByCaller: !pane.visible
        onTick: elapsed => {
            pane.swing += elapsed
            pane.glow = 0.5 - 0.5 * Math.cos(Math.PI * pane.swing / (Motion.duration(3, 1) / 1000))
        }
    }

    Item {
        id: hero

        objectName: "plusHero"
        width: parent.width
        height: Math.max(153, heroColumn.implicitHeight + 34)

        ShapeShadow {
            anchors.fill: parent
            cornerRadius: 12.5
            shadow0: Qt.vector4d(0.35, 13.5, 0, 8)
        }

        PlusHeroFill {
            objectName: "plusGradient"
            anchors.fill: parent
            cornerRadius: 12.5
            glow: pane.glow
            startColor: Qt.rgba(0.25, 0.2, 0.95, 1)
            endColor: Qt.rgba(0, 0.55, 1, 1)

            WindowMotion {
                moving: ticker.running
            }
        }

        ColumnLayout {
            id: heroColumn

            anchors.fill: parent
            anchors.margins: 17
            spacing: 8.5

            RowLayout {
                Layout.fillWidth: true

                Symbol {
                    name: "person.2.crop.square.stack.fill"
                    size: 25.5
                    color: "white"
                }
                Item { Layout.fillWidth: true }
                Rectangle {
                    implicitWidth: badgeText.implicitWidth + 17
                    implicitHeight: badgeText.implicitHeight + 7
                    radius: 5
                    color: Qt.rgba(1, 1, 1, 0.25)

                    Text {
                        id: badgeText

                        anchors.centerIn: parent
                        text: Localization.L("Available Now")
                        textFormat: Text.PlainText
                        font.pixelSize: 10
                        font.bold: true
                        color: "white"
                    }
                }
            }
            Item {
                Layout.fillHeight: true
                Layout.minimumHeight: 17
            }
            Text {
                text: Localization.L("One subscription. Everything OrvoOS.")
                textFormat: Text.PlainText
                font.pixelSize: 17
                font.bold: true
                color: "white"
            }
            Text {
                Layout.fillWidth: true
                text: Localization.L("Tunefleet, the Playmart, Calderwick sync and more — Orvo + service will be launched after several releases.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 10
                color: "white"
                opacity: 0.85
            }
        }
    }

    Row {
        id: perks

        width: parent.width
        spacing: 10

        PerkTile {
            width: (perks.width - 2 * perks.spacing) / 3
            title: "Tunefleet"
            symbol: "music.note.list"
        }
        PerkTile {
            width: (perks.width - 2 * perks.spacing) / 3
            title: "Games"
            symbol: "gamecontroller.fill"
        }
        PerkTile {
            width: (perks.width - 2 * perks.spacing) / 3
            title: "Cloud Sync"
            symbol: "icloud.fill"
        }
    }
}
