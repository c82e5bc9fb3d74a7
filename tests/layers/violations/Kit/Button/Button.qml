import QtQuick

// A kit component reading models' singletons, one declared in the model, one by the root.
Rectangle {
    color: Store.dark ? "black" : "white"
    border.width: Books.open ? 1 : 0
}
