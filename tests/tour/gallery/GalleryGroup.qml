import QtQuick

// One picture of the kit gallery. Its children are GallerySample items, one table row each, in
// the order they are shown.
Item {
    property string title
}
