import QtQuick

// The space between two groups of a settings form.
Item {
    width: 442
    height: 8.5
}
