import QtQuick
import OrvoOS

// A number animation along a spring given by its response (seconds) and damping fraction.
NumberAnimation {
    property real response: 0.3
    property real damping: 1

    duration: Motion.duration(response, damping)
    easing: Motion.easing(response, damping)
}
