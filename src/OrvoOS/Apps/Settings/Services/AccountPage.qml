import QtQuick
import OrvoOS

// Who is signed in to the Calderwick ID: the account card signs out or opens the sign-in panel,
// and while signed in the sync card tells how preference sync stands. Showing the pane re-reads
// the account, so changes made at the service show here.
PageView {
    id: pane

    objectName: "accountPage"
    title: "Your Calderwick ID"

    readonly property bool dark: SystemState.preferences.isDark
    readonly property bool signedIn: CalderwickID.isSignedIn

    onVisibleChanged: if (visible) CalderwickID.refresh()
    Component.onCompleted: if (visible) CalderwickID.refresh()

    // Shown before the kept session was read: refresh once it has been.
    Connections {
        target: CalderwickID
        function onLoaded() { if (pane.visible) CalderwickID.refresh() }
    }

    Item {
        objectName: "accountCard"
        width: parent.width
        height: 13.5 + 54.5 + 13.5

        CardBackground {
            anchors.fill: parent
            isDark: pane.dark
            cornerRadius: 11
        }

        AccountAvatar {
            x: 13.5
            anchors.verticalCenter: parent.verticalCenter
            size: 54.5
        }

        Column {
            x: 13.5 + 54.5 + 13.5
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - x - accountButton.width - 13.5 * 2
            spacing: 3.5

            Text {
                objectName: "accountName"
                width: parent.width
                text: pane.signedIn ? CalderwickID.name : Localization.L("Not Signed In")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pointSize: 15.5 * 0.75
                font.weight: Font.DemiBold
                color: PaneStyle.primaryColor(pane.dark, 1)
            }

            Text {
                objectName: "accountSubtitle"
                width: parent.width
                text: !pane.signedIn ? Localization.L("Sign in your Calderwick ID")
                    : CalderwickID.seed ? Localization.L("Calderwick ID · Developer · Beta")
                    : CalderwickID.developer ? Localization.L("Calderwick ID · Developer")
                    : CalderwickID.email
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 10
                color: PaneStyle.secondaryColor(pane.dark)
            }
        }

        PillButton {
            id: accountButton

            objectName: pane.signedIn ? "signOutButton" : "signInButton"
            anchors.right: parent.right
            anchors.rightMargin: 13.5
            anchors.verticalCenter: parent.verticalCenter
            title: pane.signedIn ? "Sign Out" : "Sign In"
            prominent: !pane.signedIn
            onClicked: {
                if (pane.signedIn)
                    CalderwickID.signOut()
                else
                    PanelCenter.present("sign-in", 340, "../../Apps/Settings/Services/SignInPanel")
            }
        }
    }

    Item {
        objectName: "syncCard"
        visible: pane.signedIn
        width: parent.width
        height: visible ? syncRow.implicitHeight : 0

        CardBackground {
            anchors.fill: parent
            isDark: pane.dark
            cornerRadius: 11
        }

        SettingRow {
            id: syncRow

            width: parent.width
            symbol: "arrow.triangle.2.circlepath"
            title: "Sync"
            detail: Localization.L("Explorer bookmarks and OrvoOS settings. Files and music don’t sync.")
                    + (CloudSync.statusLine !== "" ? "\n" + CloudSync.statusLine : "")

            Item {
                width: CloudSync.phase === CloudSync.Phase.syncing ? spinner.width : syncNow.width
                height: Math.max(spinner.height, syncNow.height)

                ProgressSpinner {
                    id: spinner

                    anchors.centerIn: parent
                    visible: CloudSync.phase === CloudSync.Phase.syncing
                }

                PillButton {
                    id: syncNow

                    objectName: "syncNowButton"
                    anchors.centerIn: parent
                    visible: CloudSync.phase !== CloudSync.Phase.syncing
                    title: "Sync Now"
                    onClicked: CloudSync.syncNow()
                }
            }
        }
    }
}
