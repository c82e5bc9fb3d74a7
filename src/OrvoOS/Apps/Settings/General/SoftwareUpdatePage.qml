import QtQuick
import OrvoOS

// Software Update: its title until update checks are built.
PageView {
    title: "Software Update"
}
