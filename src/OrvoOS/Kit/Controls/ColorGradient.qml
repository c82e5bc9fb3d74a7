import QtQuick

// A colour's standard gradient: a touch lighter at the top, the colour itself at the bottom.
Gradient {
    id: gradient

    property color base

    GradientStop { position: 0; color: Qt.lighter(gradient.base, 1.15) }
    GradientStop { position: 1; color: gradient.base }
}
