import QtQuick
import QtQuick.Shapes

// A rounded rectangle's outline, dashed 4 on and 3 off, inside its edge.
Shape {
    id: root

    property real cornerRadius: 0
    property color strokeColor: "black"
    readonly property real inset: 0.6

    antialiasing: true
    layer.enabled: true
    layer.samples: 4

    ShapePath {
        strokeColor: root.strokeColor
        strokeWidth: 1.2
        fillColor: "transparent"
        strokeStyle: ShapePath.DashLine
        // In units of the line's width.
        dashPattern: [4 / 1.2, 3 / 1.2]
        capStyle: ShapePath.FlatCap
        joinStyle: ShapePath.MiterJoin
        startX: root.inset + root.cornerRadius
        startY: root.inset

        PathLine { x: root.width - root.inset - root.cornerRadius; y: root.inset }
        PathArc {
            x: root.width - root.inset; y: root.inset + root.cornerRadius
            radiusX: root.cornerRadius; radiusY: root.cornerRadius
        }
        PathLine { x: root.width - root.inset; y: root.height - root.inset - root.cornerRadius }
        PathArc {
            x: root.width - root.inset - root.cornerRadius; y: root.height - root.inset
            radiusX: root.cornerRadius; radiusY: root.cornerRadius
        }
        PathLine { x: root.inset + root.cornerRadius; y: root.height - root.inset }
        PathArc {
            x: root.inset; y: root.height - root.inset - root.cornerRadius
            radiusX: root.cornerRadius; radiusY: root.cornerRadius
        }
        PathLine { x: root.inset; y: root.inset + root.cornerRadius }
        PathArc {
            x: root.inset + root.cornerRadius; y: root.inset
            radiusX: root.cornerRadius; radiusY: root.cornerRadius
        }
    }
}
