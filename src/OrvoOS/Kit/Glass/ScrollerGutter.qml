import QtQuick

// Keeps a scroll view's content clear of the overlay scroller, only while the content overflows:
// callers take `margin` off their content's trailing edge and may read `scrolls`.
QtObject {
    property Flickable target

    readonly property bool scrolls: target !== null && target.contentHeight > target.height + 1
    readonly property real margin: scrolls ? 12 : 0
}
