import QtQuick
import QtQuick.Window
import OrvoOS

// The offer of a new version, a small window of the host beside the system's own: the versions
// and notes, whether to download and install automatically from now on, and the three answers.
// It never waits for them: the service hears the answer whenever it comes.
Window {
    id: alertWindow

    readonly property bool dark: SystemState.preferences.isDark
    property bool automatic: UpdateAlert.automatic

    objectName: "updateAlertWindow"
    title: Localization.L("Software Update")
    flags: Qt.Dialog
    modality: Qt.ApplicationModal
    width: 460
    height: content.implicitHeight + 40
    color: PaneStyle.sheetPaneColor(dark)
    visible: UpdateAlert.shown

    onVisibleChanged: if (visible) {
        alertWindow.automatic = UpdateAlert.automatic
        alertWindow.requestActivate()
    }
    onClosing: close => UpdateAlert.answer(UpdateAlert.Choice.later, alertWindow.automatic)

    Item {
        anchors.fill: parent
        focus: true
        Keys.onReturnPressed: UpdateAlert.answer(UpdateAlert.Choice.install, alertWindow.automatic)
        Keys.onEnterPressed: UpdateAlert.answer(UpdateAlert.Choice.install, alertWindow.automatic)
        Keys.onEscapePressed: UpdateAlert.answer(UpdateAlert.Choice.later, alertWindow.automatic)

        Row {
            id: content

            x: 20
            y: 20
            width: parent.width - 40
            spacing: 16

            OrvoBadge {
                size: 64
            }

            Column {
                width: content.width - 64 - 16
                spacing: 8

                Text {
                    width: parent.width
                    text: Localization.L("A new version of OrvoOS is available!")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: PaneStyle.primaryColor(alertWindow.dark, 1)
                }

                Text {
                    objectName: "updateAlertText"
                    width: parent.width
                    text: UpdateAlert.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 11
                    color: PaneStyle.secondaryColor(alertWindow.dark)
                }

                CheckboxStyle {
                    objectName: "updateAlertAutomatic"
                    title: "Automatically download and install updates in the future"
                    checked: alertWindow.automatic
                    onToggled: value => alertWindow.automatic = value
                }

                Row {
                    anchors.right: parent.right
                    topPadding: 4
                    spacing: 8

                    DialogButton {
                        objectName: "skipVersionButton"
                        title: "Skip This Version"
                        onClicked: UpdateAlert.answer(UpdateAlert.Choice.skip, alertWindow.automatic)
                    }

                    DialogButton {
                        objectName: "remindLaterButton"
                        title: "Remind Me Later"
                        onClicked: UpdateAlert.answer(UpdateAlert.Choice.later, alertWindow.automatic)
                    }

                    DialogButton {
                        objectName: "installUpdateButton"
                        title: "Install Update"
                        prominent: true
                        onClicked: UpdateAlert.answer(UpdateAlert.Choice.install, alertWindow.automatic)
                    }
                }
            }
        }
    }
}
