import QtQuick

// A kit component reading a model's singleton.
Rectangle {
    color: Store.dark ? "black" : "white"
}
