import QtQuick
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
        AppLifecycle.requestQuit()
    }
    // Paces background work and animation by whether the window is shown and active.
    Component.onCompleted: WorkScheduler.followWindow(window)
    onVisibilityChanged: SystemState.windows.hostFullScreen = window.visibility === Window.FullScreen

    // Set by the startup once the host's commands are wired.
    property HostCommands hostCommands

    RootView {
        anchors.fill: parent
    }

    HostMenu {
        commands: window.hostCommands
    }
}
