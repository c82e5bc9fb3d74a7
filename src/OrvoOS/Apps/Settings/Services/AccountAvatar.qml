import QtQuick
import OrvoOS

// The round person picture of the account: a white person on a circle that fades from white at
// 72% to white at 52%. Never the user's initials or picture.
Item {
    id: avatar

    property real size: 40

    width: size
    height: size

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        antialiasing: true
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.72) }
            GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0.52) }
        }
    }

    Symbol {
        anchors.centerIn: parent
        name: "person.crop.circle.fill"
        size: avatar.size
        color: "white"
    }
}
