import QtQuick
import OrvoOS

// The beta sheet of Software Update: the channel picker (a developer account may choose the
// developer beta), why or why not, the account the betas come with, and Done (Return).
Item {
    id: card

    property bool isDeveloper: false
    // The channel shown: "off" or "developer".
    property string channel: "off"
    // The channel's name as the pane writes it.
    property var channelName: option => option
    // Done, Return, or the way to the account pane.
    signal finished()

    readonly property bool dark: SystemState.preferences.isDark
    readonly property real padding: 20

    implicitWidth: 400
    implicitHeight: content.height + 2 * padding
    focus: true
    Component.onCompleted: forceActiveFocus()
    Keys.onReturnPressed: card.finished()
    Keys.onEnterPressed: card.finished()

    Column {
        id: content

        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        spacing: 12

        Item {
            width: parent.width
            height: channelRow.implicitHeight

            CardBackground {
                anchors.fill: parent
                isDark: card.dark
                cornerRadius: 11
            }

            SettingRow {
                id: channelRow

                width: parent.width
                title: "Beta Updates"

                OrvoPicker {
                    objectName: "betaChannelPicker"
                    options: card.isDeveloper ? ["off", "developer"] : ["off"]
                    selection: card.channel
                    title: option => card.channelName(option)
                    onSelected: option => SoftwareUpdate.betaUpdates = option === "developer"
                }
            }
        }

        Text {
            objectName: "betaExplanation"
            width: parent.width
            text: card.isDeveloper
                  ? Localization.L("Receive OrvoOS betas on this computer and help make OrvoOS even better. Betas can be less stable than releases.")
                  : CalderwickID.isSignedIn
                    ? Localization.L("Join the Calderwick Developer Program to receive OrvoOS betas on this computer.")
                    : Localization.L("Sign in with a developer Calderwick ID to receive OrvoOS betas on this computer.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pointSize: 11 * 0.75
            color: PaneStyle.secondaryColor(card.dark)
        }

        Item {
            width: parent.width
            height: accountColumn.height

            CardBackground {
                anchors.fill: parent
                isDark: card.dark
                cornerRadius: 11
            }

            Column {
                id: accountColumn

                width: parent.width

                Text {
                    objectName: "betaAccountLine"
                    x: 12
                    width: parent.width - 24
                    topPadding: 10
                    bottomPadding: 10
                    text: CalderwickID.isSignedIn ? Localization.LF("Calderwick ID: %@", [CalderwickID.email])
                                                  : Localization.L("Not signed in to Calderwick ID")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pointSize: 13 * 0.75
                    color: PaneStyle.primaryColor(card.dark, 1)
                }

                RowDivider {}

                Text {
                    objectName: "betaAccountButton"
                    x: 12
                    width: parent.width - 24
                    topPadding: 10
                    bottomPadding: 10
                    text: CalderwickID.isSignedIn ? Localization.L("Use a different Calderwick ID for beta updates…")
                                                  : Localization.L("Sign In with Calderwick ID…")
                    textFormat: Text.PlainText
                    font.pointSize: 13 * 0.75
                    color: ControlLook.accent(card.dark)

                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            card.finished()
                            SystemState.pages.settingsPage = "account"
                        }
                    }
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Materials.primary(card.dark, 0.1)
        }

        DialogButton {
            objectName: "betaDoneButton"
            anchors.right: parent.right
            width: 90
            title: "Done"
            prominent: true
            onClicked: card.finished()
        }
    }
}
