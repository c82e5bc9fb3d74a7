import QtQuick
import QtQuick.Layouts
import OrvoOS

// What new windows and tabs show, the homepage, the Home button, where downloads go and the way
// to the favourites on the start page.
FormStack {
    id: pane

    readonly property BrowserPrefs prefs: Browser.prefs
    readonly property bool dark: SystemState.preferences.isDark
    readonly property int favoriteCount: pane.prefs.favorites.length

    GeneralPaneModel {
        id: general
        system: SystemState
        mainExplorer: Browser.mainModel
        prefs: Browser.prefs
        folderPicker: FolderPickerCenter
    }

    FormRow {
        label: "New windows open with"

        OrvoPicker {
            objectName: "newWindowsPicker"
            options: ["favorites", "homepage", "empty"]
            selection: pane.prefs.newWindowsOpenWith
            title: option => option === "favorites" ? "Favorites" : option === "homepage" ? "Homepage" : "Empty Page"
            onSelected: option => pane.prefs.newWindowsOpenWith = option
        }
    }
    FormRow {
        label: "New tabs open with"

        OrvoPicker {
            objectName: "newTabsPicker"
            options: ["favorites", "homepage", "empty"]
            selection: pane.prefs.newTabsOpenWith
            title: option => option === "favorites" ? "Favorites" : option === "homepage" ? "Homepage" : "Empty Page"
            onSelected: option => pane.prefs.newTabsOpenWith = option
        }
    }
    FormRow {
        label: "Homepage"

        Rectangle {
            width: 255
            height: 24
            radius: 6
            antialiasing: true
            color: Materials.primary(pane.dark, 0.07)

            OrvoTextField {
                objectName: "homepageField"
                anchors.fill: parent
                anchors.leftMargin: 8.5
                anchors.rightMargin: 8.5
                prompt: "Favorites"
                text: pane.prefs.homePage
                font: Qt.font({ pointSize: 11.5 * 0.75 })
                onEdited: text => pane.prefs.homePage = text
            }
        }
    }
    FormRow {
        FormButtonBody {
            objectName: "setToCurrentPageButton"
            title: "Set to Current Page"
            enabled: general.currentAddress !== ""
            onClicked: general.setHomeToCurrentPage()
        }
    }
    HelpText { text: "Leave the homepage empty to use Favorites. The house button goes to the homepage." }
    FormRow {
        CheckboxStyle {
            objectName: "showHomeButtonCheckbox"
            title: "Show Home button in toolbar"
            checked: pane.prefs.showHomeButton
            onToggled: value => pane.prefs.showHomeButton = value
        }
    }
    FormGap {}
    FormRow {
        label: "File download location"

        FormButtonBody {
            objectName: "downloadFolderButton"
            width: 170
            onClicked: general.chooseDownloadFolder()

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 8.5
                anchors.rightMargin: 8.5
                spacing: 5

                Symbol {
                    Layout.alignment: Qt.AlignVCenter
                    name: "folder.fill"
                    size: 11
                    color: ControlLook.accent(pane.dark)
                }
                Text {
                    objectName: "downloadFolderName"
                    Layout.alignment: Qt.AlignVCenter
                    Layout.maximumWidth: 110
                    text: general.downloadFolderName
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: Materials.primary(pane.dark)
                    elide: Text.ElideMiddle
                }
                Item {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 7
                }
                Symbol {
                    Layout.alignment: Qt.AlignVCenter
                    name: "chevron.up.chevron.down"
                    size: 7.5
                    weight: Font.Bold
                    color: PaneStyle.secondaryColor(pane.dark)
                }
            }
        }
    }
    HelpText { text: "Downloads are saved on OrvoOS HD." }
    FormRow {
        CheckboxStyle {
            objectName: "showDownloadsCheckbox"
            title: "Show downloads when a download starts"
            checked: pane.prefs.showDownloadsOnStart
            onToggled: value => pane.prefs.showDownloadsOnStart = value
        }
    }
    FormGap {}
    FormRow {
        label: "Start Page Favorites"

        Item {
            width: 255
            height: editButton.height

            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5

                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "star"
                    size: 11
                    color: Materials.primary(pane.dark)
                }
                Text {
                    objectName: "favoritesCount"
                    anchors.verticalCenter: parent.verticalCenter
                    text: pane.favoriteCount === 1 ? Localization.L("1 Favorite")
                                                   : Localization.LF("%lld Favorites", [pane.favoriteCount])
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: Materials.primary(pane.dark)
                }
            }
            FormButtonBody {
                id: editButton
                objectName: "editFavoritesButton"
                anchors.right: parent.right
                title: "Edit…"
                onClicked: general.editFavorites()
            }
        }
    }
}
