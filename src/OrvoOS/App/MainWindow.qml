import QtQuick
import QtQuick.Window

Window {
    width: 1280
    height: 800
    minimumWidth: 980
    minimumHeight: 620
    visible: true
    title: "OrvoOS 27"
    color: "black"
}
