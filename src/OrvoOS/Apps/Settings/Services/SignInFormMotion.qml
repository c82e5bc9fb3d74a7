import QtQuick
import OrvoOS

// Moves one of the sign-in panel's forms in from the trailing edge while it fades in when `shown`
// becomes true, and out towards the leading edge while it fades out when it becomes false. The form
// stays visible while it leaves; without `animates` it changes at once.
ParallelAnimation {
    id: motion

    required property Item form
    required property bool shown
    required property real distance
    required property bool animates
    property spring spring

    onShownChanged: {
        slide.from = shown ? distance : 0
        slide.to = shown ? 0 : -distance
        fade.from = shown ? 0 : 1
        fade.to = shown ? 1 : 0
        if (animates) {
            restart()
        } else {
            stop()
            form.x = 0
            form.opacity = 1
        }
    }

    SpringNumberAnimation {
        id: slide

        target: motion.form
        property: "x"
        spring: motion.spring
    }

    SpringNumberAnimation {
        id: fade

        target: motion.form
        property: "opacity"
        spring: motion.spring
    }
}
