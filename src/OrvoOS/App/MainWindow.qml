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

    // While quitting waits for changes to files to finish, how many are left.
    Rectangle {
        visible: AppLifecycle.pendingWork > 0
        anchors.centerIn: parent
        width: waitingText.implicitWidth + 36
        height: 36
        radius: 18
        color: Qt.rgba(0.1, 0.1, 0.1, 0.85)

        Text {
            id: waitingText
            anchors.centerIn: parent
            color: "white"
            font.pixelSize: 13
            font.weight: Font.Medium
            text: Localization.LF("Finishing changes to files (%lld left)…", [AppLifecycle.pendingWork])
            textFormat: Text.PlainText
        }
    }
}
