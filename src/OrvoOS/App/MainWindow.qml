import QtQuick
import QtQuick.Controls
import QtQuick.Window
import OrvoOS

Window {
    id: window

    width: 1280
    height: 800
    minimumWidth: 980
    minimumHeight: 620
    visible: true
    title: "OrvoOS 27"
    color: "black"

    onClosing: close => {
        close.accepted = false
        AppLifecycle.quitAsked()
    }
    // Paces background work and animation by whether the window is shown and active.
    Component.onCompleted: WorkScheduler.followWindow(window)
    onVisibilityChanged: SystemState.windows.hostFullScreen = window.visibility === Window.FullScreen

    // Set by the startup once the host's commands are wired.
    property HostCommands hostCommands

    RootView {
        id: rootView
        anchors.fill: parent
        // The one tip every control shares shows names and addresses from outside as they stand,
        // never as markup.
        Component.onCompleted: ToolTip.toolTip.contentItem.textFormat = Text.PlainText
    }

    HostMenu {
        commands: window.hostCommands
        backdrop: rootView
    }

    // The software update's own windows, beside the simulated desktop like the host's alerts.
    UpdateAlertWindow {
        transientParent: window
    }
    UpdateProgressWindow {
        transientParent: window
    }

    // While quitting waits for changes to files to finish: how many are left, what they change,
    // and a way not to wait for a disk that does not answer.
    Rectangle {
        objectName: "quitWaitCard"
        visible: AppLifecycle.pendingWork > 0
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, Math.max(waitingText.implicitWidth, 280) + 36)
        height: waitingColumn.implicitHeight + 28
        radius: 14
        color: Qt.rgba(0.1, 0.1, 0.1, 0.85)

        Column {
            id: waitingColumn
            anchors.centerIn: parent
            width: parent.width - 36
            spacing: 8

            Text {
                id: waitingText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                color: "white"
                font.pixelSize: 13
                font.weight: Font.Medium
                text: Localization.LF("Finishing changes to files (%lld left)…", [AppLifecycle.pendingWork])
                textFormat: Text.PlainText
            }

            // The first few, each on a line of its own.
            Repeater {
                model: AppLifecycle.pendingWorkNames

                Text {
                    required property string modelData
                    required property int index

                    visible: index < 3
                    width: waitingColumn.width
                    horizontalAlignment: Text.AlignHCenter
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 12
                    text: modelData
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                }
            }

            Rectangle {
                objectName: "quitNowButton"
                anchors.horizontalCenter: parent.horizontalCenter
                width: quitNowText.implicitWidth + 24
                height: 24
                radius: 6
                color: quitNowArea.pressed ? Qt.rgba(1, 1, 1, 0.32) : Qt.rgba(1, 1, 1, quitNowArea.containsMouse ? 0.24 : 0.16)
                Accessible.role: Accessible.Button
                Accessible.name: quitNowText.text
                Accessible.onPressAction: AppLifecycle.stopWaiting()

                Text {
                    id: quitNowText
                    anchors.centerIn: parent
                    color: "white"
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    text: Localization.L("Quit Now")
                    textFormat: Text.PlainText
                }

                MouseArea {
                    id: quitNowArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: AppLifecycle.stopWaiting()
                }
            }
        }
    }
}
