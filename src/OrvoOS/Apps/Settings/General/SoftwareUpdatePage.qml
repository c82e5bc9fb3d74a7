import QtQuick
import OrvoOS

// Software Update: the running version and where the update service stands, with the one control
// that fits the moment; automatic updates and the beta channel; what is new in this release. All
// the logic is the service's; the beta sheet re-reads the account so a flag granted at the service
// shows at once.
Item {
    id: pane

    objectName: "softwareUpdatePage"

    readonly property bool dark: SystemState.preferences.isDark
    readonly property int phase: SoftwareUpdate.phase
    readonly property bool isDeveloper: CalderwickID.isSignedIn && (CalderwickID.developer || CalderwickID.seed)
    readonly property string channel: SoftwareUpdate.wantsBeta ? "developer" : "off"
    property bool showBeta: false

    function channelName(option) {
        return option === "developer" ? SoftwareUpdate.developerChannelName() : Localization.L("Off")
    }

    onShowBetaChanged: if (showBeta) CalderwickID.refresh()

    PageView {
        anchors.fill: parent
        title: "Software Update"

        Item {
            id: statusCard

            objectName: "updateStatusCard"
            width: parent.width
            height: 15.5 + Math.max(badge.height, statusTexts.height, control.height) + 15.5

            CardBackground {
                anchors.fill: parent
                isDark: pane.dark
                cornerRadius: 11
            }

            OrvoBadge {
                id: badge

                x: 15.5
                anchors.verticalCenter: parent.verticalCenter
                size: 54.5
            }

            Column {
                id: statusTexts

                x: badge.x + badge.width + 15.5
                anchors.verticalCenter: parent.verticalCenter
                width: control.x - x - 12
                spacing: 3.5

                OrvoTitle {
                    name: SoftwareUpdate.wordmarkName
                    size: 17
                    color: PaneStyle.primaryColor(pane.dark, 1)
                }

                Text {
                    width: parent.width
                    text: Localization.LF("Version %@ (Build %lld)", [SoftwareUpdate.version, SoftwareUpdate.build])
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pointSize: 10.5 * 0.75
                    color: PaneStyle.secondaryColor(pane.dark)
                }

                Row {
                    objectName: "updateStatusLine"
                    visible: SoftwareUpdate.statusLine !== ""
                    width: parent.width
                    spacing: 4

                    readonly property color tint: pane.phase === SoftwareUpdate.Phase.upToDate ? Qt.rgba(0.2, 0.78, 0.35, 1)
                        : pane.phase === SoftwareUpdate.Phase.available ? ControlLook.accent(pane.dark)
                        : pane.phase === SoftwareUpdate.Phase.failed ? Qt.rgba(1, 0.23, 0.19, 1)
                        : PaneStyle.secondaryColor(pane.dark)

                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: name !== ""
                        name: pane.phase === SoftwareUpdate.Phase.upToDate ? "checkmark.seal.fill"
                            : pane.phase === SoftwareUpdate.Phase.available ? "arrow.down.circle.fill" : ""
                        size: 11
                        color: parent.tint
                    }

                    Text {
                        objectName: "updateStatusText"
                        width: parent.width - x
                        text: SoftwareUpdate.statusLine
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pointSize: 10.5 * 0.75
                        color: parent.tint
                    }
                }
            }

            Item {
                id: control

                anchors.right: parent.right
                anchors.rightMargin: 15.5
                anchors.verticalCenter: parent.verticalCenter
                width: pane.phase === SoftwareUpdate.Phase.downloading ? 140
                    : pane.phase === SoftwareUpdate.Phase.available ? updateNow.width
                    : pane.phase === SoftwareUpdate.Phase.checking || pane.phase === SoftwareUpdate.Phase.verifying
                      || pane.phase === SoftwareUpdate.Phase.installing ? spinner.width
                    : checkButton.width
                height: pane.phase === SoftwareUpdate.Phase.downloading ? downloadControl.height : 28

                PillButton {
                    id: checkButton

                    objectName: "updateCheckButton"
                    anchors.centerIn: parent
                    visible: pane.phase === SoftwareUpdate.Phase.idle || pane.phase === SoftwareUpdate.Phase.upToDate
                             || pane.phase === SoftwareUpdate.Phase.failed
                    title: "Check"
                    onClicked: SoftwareUpdate.check(true)
                }

                PillButton {
                    id: updateNow

                    objectName: "updateNowButton"
                    anchors.centerIn: parent
                    visible: pane.phase === SoftwareUpdate.Phase.available
                    title: "Update Now"
                    prominent: true
                    onClicked: SoftwareUpdate.ask()
                }

                ProgressSpinner {
                    id: spinner

                    anchors.centerIn: parent
                    visible: pane.phase === SoftwareUpdate.Phase.checking || pane.phase === SoftwareUpdate.Phase.verifying
                             || pane.phase === SoftwareUpdate.Phase.installing
                    color: PaneStyle.secondaryColor(pane.dark)
                }

                Column {
                    id: downloadControl

                    anchors.centerIn: parent
                    visible: pane.phase === SoftwareUpdate.Phase.downloading
                    spacing: 6

                    Rectangle {
                        objectName: "updateProgressBar"
                        width: 140
                        height: 5
                        radius: 2.5
                        color: pane.dark ? Qt.rgba(1, 1, 1, 0.15) : Qt.rgba(0, 0, 0, 0.1)

                        Rectangle {
                            width: parent.width * (SoftwareUpdate.expected < 1 ? 0 : SoftwareUpdate.fraction)
                            height: parent.height
                            radius: parent.radius
                            color: ControlLook.accent(pane.dark)
                        }
                    }

                    PillButton {
                        objectName: "updateCancelButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        title: "Cancel"
                        onClicked: SoftwareUpdate.cancelDownload()
                    }
                }
            }
        }

        Item {
            objectName: "updateSettingsCard"
            width: parent.width
            height: settingsRows.height

            CardBackground {
                anchors.fill: parent
                isDark: pane.dark
                cornerRadius: 11
            }

            Column {
                id: settingsRows

                width: parent.width

                SettingRow {
                    width: parent.width
                    title: "Automatic Updates"
                    detail: "Download updates in the background and install them when OrvoOS quits"

                    SettingsSwitch {
                        objectName: "automaticUpdatesSwitch"
                        isOn: SoftwareUpdate.automatic
                        onToggled: value => SoftwareUpdate.automatic = value
                    }
                }

                RowDivider {}

                SettingRow {
                    width: parent.width
                    title: "Beta Updates"

                    Row {
                        spacing: 6

                        Text {
                            objectName: "betaChannelName"
                            anchors.verticalCenter: parent.verticalCenter
                            text: pane.channelName(pane.channel)
                            textFormat: Text.PlainText
                            font.pointSize: 13 * 0.75
                            color: PaneStyle.secondaryColor(pane.dark)
                        }

                        Symbol {
                            objectName: "betaInfoButton"
                            anchors.verticalCenter: parent.verticalCenter
                            name: "info.circle"
                            size: 15
                            color: PaneStyle.secondaryColor(pane.dark)

                            MouseArea {
                                id: infoArea

                                anchors.fill: parent
                                anchors.margins: -4
                                hoverEnabled: true
                                cursorShape: Qt.PointingHandCursor
                                onClicked: pane.showBeta = true
                            }
                            OrvoToolTip {
                                text: Localization.L("Beta Updates")
                                shown: infoArea.containsMouse
                                delay: 800
                            }
                        }
                    }
                }
            }
        }

        Item {
            objectName: "whatsNewCard"
            width: parent.width
            height: 13.5 + whatsNew.height + 13.5

            CardBackground {
                anchors.fill: parent
                isDark: pane.dark
                cornerRadius: 11
            }

            Column {
                id: whatsNew

                x: 15.5
                y: 13.5
                width: parent.width - 31
                spacing: 7

                Text {
                    text: Localization.L("What's New")
                    textFormat: Text.PlainText
                    font.pointSize: 13 * 0.75
                    font.weight: Font.DemiBold
                    color: PaneStyle.primaryColor(pane.dark, 1)
                }

                WhatsNewLine { line: "Rebuilt natively on Qt Quick, with smoother animations everywhere" }
                WhatsNewLine { line: "Prismel across the Dock, Control Center and Search" }
                WhatsNewLine { line: "Real Music playback with scrubbing and volume" }
                WhatsNewLine { line: "Explorer now browses the web with back, forward and refresh" }
                WhatsNewLine { line: "Notifications, ringtones, restart and shut down" }
            }
        }
    }

    OrvoSheet {
        objectName: "betaSheet"
        anchors.fill: parent
        isPresented: pane.showBeta
        card: BetaSheetCard {
            isDeveloper: pane.isDeveloper
            channel: pane.channel
            channelName: option => pane.channelName(option)
            onFinished: pane.showBeta = false
        }
    }
}
