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
    onVisibilityChanged: SystemState.hostFullScreen = visibility === Window.FullScreen

    RootView {
        anchors.fill: parent
    }
}
