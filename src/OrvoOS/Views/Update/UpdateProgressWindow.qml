import QtQuick
import QtQuick.Window
import OrvoOS

// The floating window of the software update: the download, its check, the installation and the
// restart countdown, with the buttons that fit each moment. The countdown comes before the phase.
Window {
    id: progressWindow

    readonly property bool dark: SystemState.preferences.isDark
    readonly property int phase: SoftwareUpdate.phase
    readonly property bool counting: SoftwareUpdate.restartIn >= 0
    readonly property bool failed: !counting && phase === SoftwareUpdate.Phase.failed
    readonly property bool downloading: !counting && phase === SoftwareUpdate.Phase.downloading
    readonly property bool busy: !counting && (phase === SoftwareUpdate.Phase.verifying
                                               || phase === SoftwareUpdate.Phase.installing)

    objectName: "updateProgressWindow"
    title: Localization.L("Software Update")
    flags: Qt.Dialog | Qt.WindowStaysOnTopHint | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    width: 420
    height: content.implicitHeight + 40
    minimumWidth: 420
    maximumWidth: 420
    color: PaneStyle.sheetPaneColor(dark)
    visible: UpdateProgressPanel.shown

    onVisibleChanged: if (visible) progressWindow.requestActivate()
    onClosing: close => UpdateProgressPanel.close()

    Connections {
        target: UpdateProgressPanel
        function onRaiseRequested() {
            progressWindow.raise()
            progressWindow.requestActivate()
        }
    }

    Item {
        anchors.fill: parent
        focus: true
        Keys.onReturnPressed: progressWindow.defaultAction()
        Keys.onEnterPressed: progressWindow.defaultAction()
        Keys.onEscapePressed: progressWindow.cancelAction()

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
                    objectName: "updateProgressTitle"
                    width: parent.width
                    text: SoftwareUpdate.progressTitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: PaneStyle.primaryColor(progressWindow.dark, 1)
                }

                Rectangle {
                    id: bar

                    objectName: "updateProgressWindowBar"
                    visible: progressWindow.downloading || progressWindow.busy
                    readonly property bool indeterminate: progressWindow.busy || SoftwareUpdate.expected < 1
                    width: parent.width
                    height: 5
                    radius: 2.5
                    clip: true
                    color: progressWindow.dark ? Qt.rgba(1, 1, 1, 0.15) : Qt.rgba(0, 0, 0, 0.1)

                    Rectangle {
                        id: fill

                        height: parent.height
                        radius: parent.radius
                        width: bar.indeterminate ? parent.width / 3 : parent.width * SoftwareUpdate.fraction
                        color: ControlLook.accent(progressWindow.dark)

                        // An indeterminate bar sweeps only while the window shows it.
                        NumberAnimation on x {
                            running: bar.indeterminate && bar.visible && progressWindow.visible
                            from: -bar.width / 3
                            to: bar.width
                            duration: 1200
                            loops: Animation.Infinite
                        }
                    }
                    Binding { target: fill; property: "x"; value: 0; when: !bar.indeterminate }
                }

                MonospacedDigitsParagraph {
                    objectName: "updateProgressBody"
                    width: parent.width
                    text: SoftwareUpdate.progressBody
                    font.pixelSize: 11
                    color: PaneStyle.secondaryColor(progressWindow.dark)
                }

                Row {
                    anchors.right: parent.right
                    topPadding: 4
                    spacing: 8

                    DialogButton {
                        objectName: "laterButton"
                        visible: progressWindow.counting
                        title: "Later"
                        onClicked: SoftwareUpdate.postponeRestart()
                    }
                    DialogButton {
                        objectName: "restartNowButton"
                        visible: progressWindow.counting
                        title: "Restart Now"
                        prominent: true
                        onClicked: SoftwareUpdate.restartNow()
                    }
                    DialogButton {
                        objectName: "closeButton"
                        visible: !progressWindow.counting && !progressWindow.downloading && !progressWindow.busy
                        title: "Close"
                        prominent: !progressWindow.failed
                        onClicked: UpdateProgressPanel.close()
                    }
                    DialogButton {
                        objectName: "tryAgainButton"
                        visible: progressWindow.failed && SoftwareUpdate.hasDownloadingRelease
                        title: "Try Again"
                        prominent: true
                        onClicked: SoftwareUpdate.tryAgain()
                    }
                    DialogButton {
                        objectName: "cancelDownloadButton"
                        visible: progressWindow.downloading
                        title: "Cancel"
                        onClicked: SoftwareUpdate.cancelDownload()
                    }
                }
            }
        }
    }

    // Return: the prominent button of the moment; Escape: the cancelling one.
    function defaultAction() {
        if (counting)
            SoftwareUpdate.restartNow()
        else if (failed && SoftwareUpdate.hasDownloadingRelease)
            SoftwareUpdate.tryAgain()
        else if (!failed && !downloading && !busy)
            UpdateProgressPanel.close()
    }
    function cancelAction() {
        if (counting)
            SoftwareUpdate.postponeRestart()
        else if (failed)
            UpdateProgressPanel.close()
        else if (downloading)
            SoftwareUpdate.cancelDownload()
    }
}
