import QtQuick
import OrvoOS

// Loads its component while it has a value (anything but undefined, null or ""), entering and
// leaving with a scale from 0.96 about its centre combined with a fade, on the spring given. As it
// leaves, the item keeps showing the last value (held) and takes no input; a value that comes back
// meanwhile gets a fresh item, as a new showing does.
//
//   ScaleFadeLoader { id: info; value: FilesView.info; spring: Springs.itemPanel
//                     sourceComponent: InfoPanel { item: info.held } }
Loader {
    id: root

    property var value
    property spring spring
    // The last value it had; the item reads this one.
    property var held
    readonly property alias shown: state.shown

    QtObject {
        id: state
        // Set together with held, so that an item made as it shows already reads its value.
        property bool shown: false
        // Gone from view but still fading out.
        property bool leaving: false
    }

    function follow() {
        const present = value !== undefined && value !== null && value !== ""
        if (present && !state.shown)
            state.leaving = false
        if (present)
            held = value
        if (!present && state.shown)
            state.leaving = true
        state.shown = present
    }
    onValueChanged: follow()
    Component.onCompleted: follow()

    property real progress: state.shown ? 1 : 0
    Behavior on progress { SpringNumberAnimation { spring: root.spring } }
    // Gone once faded all but out: what is left of the spring's swing would not show.
    onProgressChanged: if (!state.shown && progress <= 0.01) state.leaving = false

    active: state.shown || state.leaving
    enabled: state.shown
    opacity: Math.max(0, progress)
    scale: 0.96 + 0.04 * progress
}
