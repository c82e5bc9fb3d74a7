import QtQuick
import OrvoOS

// Software Update: its title until update checks are built.
PageView {
    objectName: "softwareUpdatePage"
    title: "Software Update"
}
