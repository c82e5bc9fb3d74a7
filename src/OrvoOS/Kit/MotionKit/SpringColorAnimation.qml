import QtQuick
import OrvoOS

// A colour animation that runs the course of a spring (a preset of Springs, or a spring of the
// system store) over its settle time.
ColorAnimation {
    property spring spring

    duration: Motion.duration(spring.response, spring.damping)
    easing: Motion.easing(spring.response, spring.damping)
}
