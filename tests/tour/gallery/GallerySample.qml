import QtQuick

// One row of a gallery picture: the one component instance it holds, shown in every state it
// lists. The gallery sizes the row by the instance (its implicit size or the size given to it),
// hovers or presses the instance's centre, disables the sample, or marks it as lying in an
// inactive window.
Item {
    property string title
    property var variants: ["normal", "hover", "pressed", "disabled", "inactive"]
    // What the sample claims to show beyond its state (a focus, a selection): the gallery waits
    // for it before taking the picture and fails the group when it never holds.
    property bool shows: true
}
