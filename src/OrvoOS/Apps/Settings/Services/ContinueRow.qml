import QtQuick
import OrvoOS

// The sign-in panel's Continue, 4 pt below its form, with a spinner before it while a request runs.
Item {
    id: row

    property bool working: false

    signal continued()

    implicitHeight: 4 + button.height
    height: implicitHeight

    ProgressSpinner {
        objectName: "signInSpinner"
        visible: row.working
        anchors.right: button.left
        anchors.rightMargin: 8
        anchors.verticalCenter: button.verticalCenter
    }

    PillButton {
        id: button

        objectName: "continueButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        title: "Continue"
        prominent: true
        enabled: row.enabled
        onClicked: row.continued()
    }
}
