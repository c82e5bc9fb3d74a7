import QtQuick

// A layer effect that shifts the brightness of what it is applied to.
ShaderEffect {
    property real amount: 0
    fragmentShader: "qrc:/OrvoOS/Kit/Controls/Brightness.frag.qsb"
}
