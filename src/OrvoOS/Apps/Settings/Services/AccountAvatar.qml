import QtQuick
import QtQuick.Shapes
import OrvoOS

// The round person picture of the account, drawn as the filled person-in-circle symbol in two
// layers: a white person on a circle that fades from white at 72% (top) to white at 52% (bottom).
// The symbol set's own filled form would ring the circle in the person's colour, so the person is
// drawn here from the set's two-tone geometry, its circle filling the frame. Never the user's
// initials or picture.
Item {
    id: avatar

    property real size: 40
    // The set's drawing is on a 256 grid with the circle's radius 96; k maps one unit to points.
    readonly property real k: size / 192

    width: size
    height: size

    Rectangle {
        objectName: "avatarCircle"
        anchors.fill: parent
        radius: width / 2
        antialiasing: true
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.72) }
            GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0.52) }
        }
    }

    Shape {
        anchors.fill: parent
        antialiasing: true
        layer.enabled: true
        layer.samples: 4

        // The head.
        ShapePath {
            fillColor: "white"
            strokeColor: "transparent"
            startX: 56 * avatar.k
            startY: 88 * avatar.k

            PathArc { x: 136 * avatar.k; y: 88 * avatar.k; radiusX: 40 * avatar.k; radiusY: 40 * avatar.k }
            PathArc { x: 56 * avatar.k; y: 88 * avatar.k; radiusX: 40 * avatar.k; radiusY: 40 * avatar.k }
        }

        // The shoulders, cut off by the circle.
        ShapePath {
            fillColor: "white"
            strokeColor: "transparent"
            startX: 31.81 * avatar.k
            startY: 167.38 * avatar.k

            PathArc { x: 160.19 * avatar.k; y: 167.38 * avatar.k; radiusX: 72 * avatar.k; radiusY: 72 * avatar.k }
            PathArc { x: 31.81 * avatar.k; y: 167.38 * avatar.k; radiusX: 96 * avatar.k; radiusY: 96 * avatar.k }
        }
    }
}
